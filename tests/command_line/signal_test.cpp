// scriblet-gen interrupted while it writes: the temporary file goes, the procedure
// file that was there stays, and the process ends by the signal; a signal ignored from
// the start stays ignored.
#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "command_line_support.h"
#include "dbf_builder.h"
#include "files/files.h"
#include "golden.h"
#include "guard/ending_guard.h"

namespace {

bool temporary_file_in(const std::string& dir) {
    DIR* listing = opendir(dir.c_str());
    if (!listing) return false;
    bool found = false;
    while (const dirent* entry = readdir(listing))
        if (std::string(entry->d_name).rfind(".scriblet-", 0) == 0) found = true;
    closedir(listing);
    return found;
}

// A format file that keeps the run writing for a while, made once and linked into
// each folder that needs it.
const std::string& long_format_file() {
    static const std::string path = [] {
        std::string line = "@ 3,20 GET CUST->NAME PICTURE '@!'\r\n";
        std::string text;
        text.reserve(80 << 20);
        while (text.size() < (80u << 20)) text += line;
        return write_temp_file(temp_dir(), "LONG.FMT", text);
    }();
    return path;
}

// Starts scriblet-gen in dir, with the given signals ignored as a parent may start it
// (nohup, a background job) and no core files; returns once its temporary file is
// being written in the folder watched, or -1 when none appeared.
pid_t start_writing(const std::string& dir, const std::vector<std::string>& args, const std::string& watched,
                    const std::vector<int>& ignored = {}) {
    pid_t child = fork();
    if (child == 0) {
        int null = open("/dev/null", O_RDWR);
        if (null < 0 || chdir(dir.c_str()) != 0) _exit(125);
        dup2(null, 0);
        dup2(null, 1);
        dup2(null, 2);
        rlimit no_core{0, 0};
        setrlimit(RLIMIT_CORE, &no_core);
        for (int signal_number : ignored) signal(signal_number, SIG_IGN);
        exec_gen(args);
    }
    if (child < 0) return -1;
    // Polled, not timed: the signal goes once the temporary file is being written. The
    // limit only ends a wait for a file that never comes, so it is generous for a busy
    // machine.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < deadline) {
        if (temporary_file_in(watched)) return child;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    return -1;
}

std::string folder_for_a_long_run() {
    std::string dir = temp_dir();
    DbfLayout layout;
    layout.fields = {{"NAME", 'C', 20}};
    write_temp_file(dir, "CUST.DBF", dbf_bytes(layout));
    if (link(long_format_file().c_str(), (dir + "/CUST.FMT").c_str()) != 0) std::abort();
    write_temp_file(dir, "CUST.PRG", "the old procedure file\r\n");
    return dir;
}

// Every signal that would end the run, the real-time ones included, removes the
// temporary file and ends the process by that same signal. One the run was started
// with ignored stays ignored: the run goes on until a signal it does take ends it.
TEST(GenSignals, EachEndingSignalRemovesTheTemporaryFileAndKeepsTheOldOne) {
    struct Case {
        std::string name;
        int signal_number;
        bool ignored_at_start;
    };
    const Case cases[] = {
        {"INT", SIGINT, false},        {"TERM", SIGTERM, false},      {"HUP", SIGHUP, false},
        {"QUIT", SIGQUIT, false},      {"USR1", SIGUSR1, false},      {"USR2", SIGUSR2, false},
        {"ALRM", SIGALRM, false},      {"VTALRM", SIGVTALRM, false},  {"PROF", SIGPROF, false},
        {"TRAP", SIGTRAP, false},      {"SYS", SIGSYS, false},        {"XCPU", SIGXCPU, false},
        {"ABRT", SIGABRT, false},      {"IO", SIGIO, false},          {"RTMIN", SIGRTMIN, false},
        {"RTMIN+3", SIGRTMIN + 3, false}, {"RTMAX", SIGRTMAX, false},
        {"HUP under nohup", SIGHUP, true}, {"INT in a background job", SIGINT, true},
    };
    for (const Case& c : cases) {
        std::string dir = folder_for_a_long_run();
        std::vector<int> ignored;
        if (c.ignored_at_start) ignored = {c.signal_number};
        pid_t child = start_writing(dir, {"--quiet", "--force", "CUST"}, dir, ignored);
        ASSERT_GT(child, 0) << "no temporary file appeared: " << c.name;
        kill(child, c.signal_number);
        // An ignored one changes nothing; TERM, sent after it, then ends the run.
        int expected = c.ignored_at_start ? SIGTERM : c.signal_number;
        if (c.ignored_at_start) kill(child, SIGTERM);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // A run that had already finished would have exited 0: then this proves nothing.
        ASSERT_TRUE(WIFSIGNALED(status)) << c.name;
        EXPECT_EQ(WTERMSIG(status), expected) << c.name;
        EXPECT_FALSE(temporary_file_in(dir)) << c.name;
        EXPECT_EQ(read_file(dir + "/CUST.PRG"), "the old procedure file\r\n") << c.name;
    }
}

// The output's folder renamed while the run writes (stopped, so the moment is sure):
// the run goes on in the folder where it now is, so that folder ends with the new
// file, or after a signal the old one, and never the temporary file.
TEST(GenSignals, AFolderRenamedWhileWritingKeepsTheOldOrTheNewFileAndNoTemporaryOne) {
    for (int signal_number : {0, SIGTERM}) {
        std::string dir = folder_for_a_long_run();
        std::string out = dir + "/out";
        mkdir(out.c_str(), 0777);
        write_temp_file(out, "CUST.PRG", "the old procedure file\r\n");

        pid_t child = start_writing(dir, {"--quiet", "--force", "-o", "out/CUST.PRG", "CUST"}, out);
        ASSERT_GT(child, 0) << "no temporary file appeared";
        kill(child, SIGSTOP);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, WUNTRACED), child);
        ASSERT_TRUE(WIFSTOPPED(status)) << "the run ended before it was stopped";
        std::string moved = dir + "/moved";
        ASSERT_EQ(rename(out.c_str(), moved.c_str()), 0);
        if (signal_number != 0) kill(child, signal_number);
        kill(child, SIGCONT);
        do {
            ASSERT_EQ(waitpid(child, &status, 0), child);
        } while (!WIFEXITED(status) && !WIFSIGNALED(status));
        EXPECT_FALSE(temporary_file_in(moved)) << "signal " << signal_number;
        EXPECT_FALSE(file_exists(out)) << "nothing is made under the old name";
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

// Deeper than any stack: each frame keeps a kilobyte that the compiler cannot fold away.
volatile int stack_depth_limit = 1 << 30;

int use_up_the_stack(int depth) {
    volatile char frame[1024];
    frame[0] = static_cast<char>(depth);
    if (depth >= stack_depth_limit) return frame[0];
    return use_up_the_stack(depth + 1) + frame[0];
}

// A fault from a stack overflow while the procedure file is written: the handler runs
// on a stack of its own, so the temporary file still goes, and the process ends by
// SIGSEGV with the old procedure file in place.
TEST(GenSignals, AStackOverflowEndsBySegvAndLeavesNoTemporaryFile) {
    std::string dir = temp_dir();
    write_temp_file(dir, "CUST.PRG", "the old procedure file\r\n");
    std::fflush(nullptr);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        rlimit no_core{0, 0};
        setrlimit(RLIMIT_CORE, &no_core);
        if (chdir(dir.c_str()) != 0) _exit(125);
        install_ending_guard();
        add_ending_hook(remove_pending_output);
        // Never destroyed: the signal ends the process while it is being written.
        static OutputFile file;
        if (!file.create("CUST.PRG") || !file.write("half", 4) || !temporary_file_in(".")) _exit(124);
        _exit(use_up_the_stack(0) == 0 ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << WEXITSTATUS(status);
    EXPECT_EQ(WTERMSIG(status), SIGSEGV);
    EXPECT_FALSE(temporary_file_in(dir));
    EXPECT_EQ(read_file(dir + "/CUST.PRG"), "the old procedure file\r\n");
}

}  // namespace
