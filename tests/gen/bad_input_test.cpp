// The batch program on a full disk: a failed write, told as such, with the old file kept
// and no temporary file left behind; never the end of the process by a signal.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <dirent.h>

#include <algorithm>
#include <csignal>
#include <string>
#include <vector>

#include "gen_support.h"

namespace {

TEST(BatchBadOutput, FullDiskIsAFailedWriteAndKeepsTheOldFile) {
    std::string dir = temp_dir();
    DbfLayout layout;
    layout.fields = {{"NAME", 'C', 20}, {"CITY", 'C', 15}, {"BALANCE", 'N', 10, 2}};
    write_temp_file(dir, "cust.dbf", dbf_bytes(layout));
    write_temp_file(dir, "cust.prg", "old procedures\r\n");

    // A size limit stands in for the full disk; the child keeps the signal's default
    // action, as a user's shell would give it.
    int answer[2];
    ASSERT_EQ(pipe(answer), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(answer[0]);
        std::signal(SIGXFSZ, SIG_DFL);
        rlimit limit{2048, 2048};
        std::string result = "no size limit";
        if (setrlimit(RLIMIT_FSIZE, &limit) == 0) {
            GenResult run = run_gen({"--force", "--quiet", "cust"}, dir);
            result = std::to_string(run.status) + "|" + run.err;
        }
        if (::write(answer[1], result.data(), result.size()) < 0) _exit(2);
        _exit(0);
    }
    close(answer[1]);
    std::string result;
    char buffer[512];
    ssize_t got;
    while ((got = read(answer[0], buffer, sizeof buffer)) > 0) result.append(buffer, static_cast<std::size_t>(got));
    close(answer[0]);
    int status = 0;
    waitpid(child, &status, 0);

    EXPECT_EQ(result.substr(0, result.find('|')), "1") << "1 is a file that could not be written; -1 a signal";
    EXPECT_NE(result.find("Unable to write output file"), std::string::npos) << result;
    EXPECT_EQ(read_file(dir + "/cust.prg"), "old procedures\r\n");
    DIR* listing = opendir(dir.c_str());
    ASSERT_NE(listing, nullptr);
    std::vector<std::string> names;
    while (const dirent* entry = readdir(listing)) {
        std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    closedir(listing);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"cust.dbf", "cust.prg"})) << "no temporary file is left behind";
}

}  // namespace
