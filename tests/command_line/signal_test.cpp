// scriblet-gen interrupted while it writes: the temporary file goes, the procedure
// file that was there stays, and the process ends by the signal.
#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "dbf_builder.h"
#include "golden.h"

namespace {

bool file_there(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

bool temporary_file_in(const std::string& dir) {
    DIR* listing = opendir(dir.c_str());
    if (!listing) return false;
    bool found = false;
    while (const dirent* entry = readdir(listing))
        if (std::string(entry->d_name).rfind(".scriblet-", 0) == 0) found = true;
    closedir(listing);
    return found;
}

// A format file that keeps the run writing for a while.
std::string long_format_file() {
    std::string line = "@ 3,20 GET CUST->NAME PICTURE '@!'\r\n";
    std::string text;
    text.reserve(80 << 20);
    while (text.size() < (80u << 20)) text += line;
    return text;
}

TEST(GenSignals, EachEndingSignalRemovesTheTemporaryFileAndKeepsTheOldOne) {
    const std::string format = long_format_file();
    for (int signal_number : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
        std::string dir = temp_dir();
        DbfLayout layout;
        layout.fields = {{"NAME", 'C', 20}};
        write_temp_file(dir, "CUST.DBF", dbf_bytes(layout));
        write_temp_file(dir, "CUST.FMT", format);
        std::string old_file = write_temp_file(dir, "CUST.PRG", "the old procedure file\r\n");

        pid_t child = fork();
        if (child == 0) {
            int null = open("/dev/null", O_RDWR);
            if (null < 0 || chdir(dir.c_str()) != 0) _exit(125);
            dup2(null, 0);
            dup2(null, 1);
            dup2(null, 2);
            execl(SCRIBLET_GEN_BIN, SCRIBLET_GEN_BIN, "--quiet", "--force", "CUST", nullptr);
            _exit(126);
        }
        ASSERT_GT(child, 0);
        // Polled, not timed: the signal goes once the temporary file is being written.
        bool writing = false;
        for (int i = 0; i < 3000 && !writing; ++i) {
            writing = temporary_file_in(dir);
            if (!writing) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        kill(child, signal_number);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(writing) << "no temporary file appeared, signal " << signal_number;
        // A run that had already finished would have exited 0: then this proves nothing.
        ASSERT_TRUE(WIFSIGNALED(status)) << "signal " << signal_number;
        EXPECT_EQ(WTERMSIG(status), signal_number);
        EXPECT_FALSE(temporary_file_in(dir)) << "signal " << signal_number;
        EXPECT_EQ(read_file(old_file), "the old procedure file\r\n");
    }
}

// The output's folder renamed while the run writes (stopped, so the moment is sure):
// the run goes on in the folder where it now is, so that folder ends with the new
// file, or after a signal the old one, and never the temporary file.
TEST(GenSignals, AFolderRenamedWhileWritingKeepsTheOldOrTheNewFileAndNoTemporaryOne) {
    const std::string format = long_format_file();
    for (int signal_number : {0, SIGTERM}) {
        std::string dir = temp_dir();
        DbfLayout layout;
        layout.fields = {{"NAME", 'C', 20}};
        write_temp_file(dir, "CUST.DBF", dbf_bytes(layout));
        write_temp_file(dir, "CUST.FMT", format);
        std::string out = dir + "/out";
        mkdir(out.c_str(), 0777);
        write_temp_file(out, "CUST.PRG", "the old procedure file\r\n");

        pid_t child = fork();
        if (child == 0) {
            int null = open("/dev/null", O_RDWR);
            if (null < 0 || chdir(dir.c_str()) != 0) _exit(125);
            dup2(null, 0);
            dup2(null, 1);
            dup2(null, 2);
            execl(SCRIBLET_GEN_BIN, SCRIBLET_GEN_BIN, "--quiet", "--force", "-o", "out/CUST.PRG", "CUST", nullptr);
            _exit(126);
        }
        ASSERT_GT(child, 0);
        bool writing = false;
        for (int i = 0; i < 3000 && !writing; ++i) {
            writing = temporary_file_in(out);
            if (!writing) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        kill(child, SIGSTOP);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, WUNTRACED), child);
        ASSERT_TRUE(writing) << "no temporary file appeared";
        ASSERT_TRUE(WIFSTOPPED(status)) << "the run ended before it was stopped";
        std::string moved = dir + "/moved";
        ASSERT_EQ(rename(out.c_str(), moved.c_str()), 0);
        if (signal_number != 0) kill(child, signal_number);
        kill(child, SIGCONT);
        do {
            ASSERT_EQ(waitpid(child, &status, 0), child);
        } while (!WIFEXITED(status) && !WIFSIGNALED(status));
        EXPECT_FALSE(temporary_file_in(moved)) << "signal " << signal_number;
        EXPECT_FALSE(file_there(out)) << "nothing is made under the old name";
        std::string left = read_file(moved + "/CUST.PRG");
        if (signal_number == 0) {
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
            EXPECT_EQ(left.rfind("********", 0), 0u) << "the new procedure file is in place";
        } else {
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal_number);
            EXPECT_EQ(left, "the old procedure file\r\n");
        }
    }
}

}  // namespace
