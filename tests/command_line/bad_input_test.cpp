// The batch program on a full disk: a failed write, told as such, with the old file kept
// and no temporary file left behind; never the end of the process by a signal.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <string>
#include <vector>

#include "files_support.h"
#include "command_line_support.h"

namespace {

TEST(BatchBadOutput, FullDiskIsAFailedWriteAndKeepsTheOldFile) {
    std::string dir = temp_dir();
    DbfLayout layout;
    layout.fields = {{"NAME", 'C', 20}, {"CITY", 'C', 15}, {"BALANCE", 'N', 10, 2}};
    write_temp_file(dir, "cust.dbf", dbf_bytes(layout));
    write_temp_file(dir, "cust.prg", "old procedures\r\n");

    // A size limit stands in for the full disk; the child keeps the signal's default
    // action, as a user's shell would give it.
    std::string result = run_in_child(false, [&] {
        std::signal(SIGXFSZ, SIG_DFL);
        rlimit limit{2048, 2048};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return std::string("no size limit");
        GenResult run = run_gen({"--force", "--quiet", "cust"}, dir);
        return std::to_string(run.status) + "|" + run.err;
    });

    EXPECT_EQ(result.substr(0, result.find('|')), "1") << "1 is a file that could not be written; -1 a signal";
    EXPECT_NE(result.find("Unable to write output file"), std::string::npos) << result;
    EXPECT_EQ(read_file(dir + "/cust.prg"), "old procedures\r\n");
    EXPECT_EQ(entries(dir), (std::vector<std::string>{"cust.dbf", "cust.prg"})) << "no temporary file is left behind";
}

}  // namespace
