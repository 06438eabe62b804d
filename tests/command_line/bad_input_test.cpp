// The batch program on a full disk, a closed pipe, and outputs it must not or cannot
// write: a failed write, told with its reason, with the old file kept and no temporary
// file left behind; never the end of the process by a signal.
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <string>
#include <vector>

#include "files_support.h"
#include "command_line_support.h"

namespace {

DbfLayout cust_layout() {
    DbfLayout layout;
    layout.fields = {{"NAME", 'C', 20}, {"CITY", 'C', 15}, {"BALANCE", 'N', 10, 2}};
    return layout;
}

// A format file whose procedures come to some megabytes: far more than one buffer.
std::string large_format_file() {
    std::string text;
    while (text.size() < (1u << 20)) text += "@ 3,20 GET CUST->NAME PICTURE '@!'\r\n";
    return text;
}

TEST(BatchBadOutput, FullDiskIsAFailedWriteAndKeepsTheOldFile) {
    std::string dir = temp_dir();
    write_temp_file(dir, "cust.dbf", dbf_bytes(cust_layout()));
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

    EXPECT_EQ(result, "1|scriblet-gen: cust.prg: Unable to write output file: File too large\n")
        << "1 is a file that could not be written; -1 a signal";
    EXPECT_EQ(read_file(dir + "/cust.prg"), "old procedures\r\n");
    EXPECT_EQ(entries(dir), (std::vector<std::string>{"cust.dbf", "cust.prg"})) << "no temporary file is left behind";
}

// A small file system of its own where the test may mount one (a namespace of its own
// keeps the mount from everyone else), else a file size limit; a format file large
// enough that the writes fail long before the last one.
TEST(BatchBadOutput, AFailedWriteKeepsItsReasonToTheMessage) {
    std::string dir = temp_dir();
    write_temp_file(dir, "cust.dbf", dbf_bytes(cust_layout()));
    write_temp_file(dir, "cust.fmt", large_format_file());
    std::string small = dir + "/small";
    mkdir(small.c_str(), 0777);
    write_temp_file(small, "OUT.PRG", "old procedures\r\n");

    std::string result = run_in_child(false, [&] {
        std::string reason = "No space left on device";
        bool mounted = unshare(CLONE_NEWNS) == 0 && mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
                       mount("tmpfs", small.c_str(), "tmpfs", 0, "size=64k") == 0;
        if (mounted) {
            write_temp_file(small, "OUT.PRG", "old procedures\r\n");
        } else {
            reason = "File too large";
            rlimit limit{64 << 10, 64 << 10};
            if (signal(SIGXFSZ, SIG_IGN) == SIG_ERR || setrlimit(RLIMIT_FSIZE, &limit) != 0)
                return std::string("neither a small file system nor a size limit");
        }
        GenResult run = run_gen({"--force", "--quiet", "-o", "small/OUT.PRG", "cust"}, dir);
        std::string expected = "scriblet-gen: small/OUT.PRG: Unable to write output file: " + reason + "\n";
        if (run.status != 1 || run.err != expected) return std::to_string(run.status) + " " + run.err;
        if (read_file(small + "/OUT.PRG") != "old procedures\r\n") return std::string("the old file changed");
        if (entries(small) != std::vector<std::string>{"OUT.PRG"}) return std::string("a temporary file was left");
        return std::string();
    });
    EXPECT_EQ(result, "");
}

// Standard output a pipe whose reader has gone, as `scriblet-gen -o - cust | head -1`.
TEST(BatchBadOutput, AClosedPipeIsAFailedWriteWithItsReason) {
    std::string dir = temp_dir();
    write_temp_file(dir, "cust.dbf", dbf_bytes(cust_layout()));
    write_temp_file(dir, "cust.fmt", large_format_file());
    GenResult run = run_gen({"--quiet", "-o", "-", "cust"}, dir, "", Stream::kBrokenPipe);
    EXPECT_EQ(run.signal, 0) << "a closed pipe is a failed write, not the end by SIGPIPE";
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "scriblet-gen: standard output: Unable to write output file: Broken pipe\n");
    run = run_gen({"-s", "cust"}, dir, "", Stream::kBrokenPipe);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "scriblet-gen: standard output: Unable to write output file: Broken pipe\n");
}

// Files of the wrong kind, each refused with the reason that fits it.
TEST(BatchBadOutput, FilesOfTheWrongKindSayWhatTheyAre) {
    std::string dir = temp_dir();
    write_temp_file(dir, "cust.dbf", dbf_bytes(cust_layout()));
    ASSERT_EQ(mkfifo((dir + "/pipe.dbf").c_str(), 0666), 0);
    ASSERT_EQ(mkfifo((dir + "/pipe.prg").c_str(), 0666), 0);
    ASSERT_EQ(symlink("/dev/null", (dir + "/device.dbf").c_str()), 0);
    struct Case {
        std::vector<std::string> args;
        std::string err;
    };
    const Case cases[] = {
        {{"pipe"}, "scriblet-gen: error accessing pipe.dbf: Is a FIFO\n"},
        {{"device"}, "scriblet-gen: error accessing device.dbf: Is a device\n"},
        {{"-o", "pipe.prg", "cust"}, "scriblet-gen: pipe.prg: Unable to create output file: Is a FIFO\n"},
        {{"--force", "-o", "/dev/null", "cust"},
         "scriblet-gen: /dev/null: Unable to create output file: Is a device\n"},
        // A file named as a folder is not one.
        {{"-o", "cust.dbf/", "cust"}, "scriblet-gen: cust.dbf/: Unable to create output file: Not a directory\n"},
        {{"-o", "cust.dbf/OUT.PRG", "cust"},
         "scriblet-gen: cust.dbf/OUT.PRG: Unable to create output file: Not a directory\n"},
    };
    for (const Case& c : cases) {
        GenResult run = run_gen(c.args, dir);
        EXPECT_EQ(run.status, 1) << c.args[0];
        EXPECT_EQ(run.err, c.err) << c.args[0];
    }
    EXPECT_EQ(entries(dir), (std::vector<std::string>{"cust.dbf", "device.dbf", "pipe.dbf", "pipe.prg"}));
}

// Root writing into a shared folder such as /tmp, where another user has planted a
// link: the run is refused, and the file the link names keeps its bytes.
TEST(BatchBadOutput, ALinkPlantedInASharedFolderIsRefused) {
    if (geteuid() != 0) GTEST_SKIP() << "a link of another user can only be made as root";
    WorkingDirectory work;
    write_temp_file(work.path(), "cust.dbf", dbf_bytes(cust_layout()));
    write_temp_file(work.path(), "chosen.prg", "the file the planter chose\r\n");
    mkdir("shared", 01777);
    chmod("shared", 01777);
    std::string target = work.path() + "/chosen.prg";
    ASSERT_EQ(run_in_child(true, [&] { return std::string(symlink(target.c_str(), "shared/OUT.PRG") == 0 ? "" : "no link"); }),
              "");
    GenResult run = run_gen({"--force", "--quiet", "-o", "shared/OUT.PRG", "cust"}, work.path());
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "scriblet-gen: shared/OUT.PRG: Unable to create output file: Permission denied\n");
    EXPECT_EQ(read_file(target), "the file the planter chose\r\n");
    EXPECT_EQ(entries("shared"), std::vector<std::string>{"OUT.PRG"});
}

}  // namespace
