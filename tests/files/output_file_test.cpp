// The procedure file: replaced only when complete, never half-written, never left behind.
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "files/files.h"
#include "files_support.h"

namespace {

bool write_all(OutputFile& out, const std::string& text) { return out.write(text.data(), text.size()); }

using Names = std::vector<std::string>;

TEST(OutputFile, NewFileGetsTheModeTheUmaskAllows) {
    struct Case {
        mode_t mask;
        unsigned mode;
    };
    const Case cases[] = {{022, 0644}, {077, 0600}, {002, 0664}, {0, 0666}};
    mode_t previous = umask(022);
    for (const Case& c : cases) {
        WorkingDirectory work;
        umask(c.mask);
        OutputFile out;
        ASSERT_TRUE(out.create("NEW.PRG"));
        ASSERT_TRUE(write_all(out, "PROCEDURE ADDREC\r\n"));
        ASSERT_TRUE(out.commit());
        EXPECT_EQ(mode_of("NEW.PRG"), c.mode) << "umask " << c.mask;
        EXPECT_EQ(contents("NEW.PRG"), "PROCEDURE ADDREC\r\n");
        EXPECT_EQ(entries("."), Names{"NEW.PRG"});
    }
    umask(previous);
}

TEST(OutputFile, ReplacingKeepsTheModeAndNoOldBytes) {
    WorkingDirectory work;
    write_temp_file(work.path(), "cust.prg", std::string(3000, 'o'));
    chmod("cust.prg", 0640);
    OutputFile out;
    ASSERT_TRUE(out.create("CUST.PRG"));
    ASSERT_TRUE(write_all(out, "short\r\n"));
    // Until the commit the old file is whole and the new text lies beside it.
    EXPECT_EQ(contents("cust.prg"), std::string(3000, 'o'));
    EXPECT_EQ(entries(".").size(), 2u);
    ASSERT_TRUE(out.commit());
    EXPECT_EQ(contents("cust.prg"), "short\r\n");
    EXPECT_EQ(mode_of("cust.prg"), 0640u);
    EXPECT_EQ(entries("."), Names{"cust.prg"});
}

TEST(OutputFile, WritesThroughSymbolicLinks) {
    WorkingDirectory work;
    mkdir("real", 0777);
    write_temp_file(work.path(), "real/target.prg", "old");
    chmod("real/target.prg", 0604);
    // out.prg -> hop.prg -> real/target.prg, each relative to its own directory.
    ASSERT_EQ(symlink("hop.prg", "out.prg"), 0);
    ASSERT_EQ(symlink("real/target.prg", "hop.prg"), 0);
    // A link to a file not made yet creates that file.
    ASSERT_EQ(symlink("real/later.prg", "new.prg"), 0);
    ASSERT_EQ(symlink("loop.prg", "loop.prg"), 0);

    OutputFile out;
    ASSERT_TRUE(out.create("OUT.PRG"));
    ASSERT_TRUE(write_all(out, "new"));
    ASSERT_TRUE(out.commit());
    EXPECT_TRUE(is_link("out.prg"));
    EXPECT_TRUE(is_link("hop.prg"));
    EXPECT_EQ(contents("real/target.prg"), "new");
    EXPECT_EQ(mode_of("real/target.prg"), 0604u);

    ASSERT_TRUE(out.create("NEW.PRG"));
    ASSERT_TRUE(write_all(out, "later"));
    ASSERT_TRUE(out.commit());
    EXPECT_TRUE(is_link("new.prg"));
    EXPECT_EQ(contents("real/later.prg"), "later");

    EXPECT_FALSE(out.create("LOOP.PRG"));
    EXPECT_EQ(entries("real"), (Names{"later.prg", "target.prg"}));
    EXPECT_EQ(entries("."), (Names{"hop.prg", "loop.prg", "new.prg", "out.prg", "real"}));
}

// Run as an unprivileged user: each name must be refused, for its own reason, and leave
// everything as it was.
TEST(OutputFile, RefusesWhatMayNotBeWritten) {
    WorkingDirectory work;
    mkdir("rw", 0777);
    chmod("rw", 0777);
    write_temp_file(work.path(), "rw/locked.prg", "locked");
    chmod("rw/locked.prg", 0444);
    mkdir("ro", 0777);
    write_temp_file(work.path(), "ro/keep.prg", "keep");
    chmod("ro/keep.prg", 0666);
    chmod("ro", 0555);
    mkdir("rw/dir.prg", 0777);
    mkfifo("rw/fifo.prg", 0666);
    chmod("rw/fifo.prg", 0666);
    struct Refused {
        std::string name;
        int error;
    };
    std::vector<Refused> refused = {
        {"RW\\LOCKED.PRG", EACCES},    // a read-only file, though the directory would allow a rename
        {"RO\\KEEP.PRG", EACCES},      // a writable file in a read-only directory
        {"RO\\NEW.PRG", EACCES},       // a new file in a read-only directory
        {"NODIR\\NEW.PRG", ENOENT},    // a directory that does not exist
        {"RW\\DIR.PRG", EISDIR},       // a directory
        {"RW\\FIFO.PRG", kErrorFifo},  // a FIFO: refused without waiting for a reader
        {"\\DEV\\NULL", kErrorDevice},  // a device
        {"RW\\", EISDIR},              // no file name at all
        {"RO\\KEEP.PRG\\", ENOTDIR},   // a file named as a directory
        {"RO\\KEEP.PRG\\NEW.PRG", ENOTDIR},
    };
    Names in_rw = {"dir.prg", "fifo.prg", "locked.prg"};
    // A device in a directory the user may write, where only its kind refuses it; only
    // root may make one, and some containers forbid even that.
    if (mknod("rw/null.prg", S_IFCHR | 0666, makedev(1, 3)) == 0) {
        chmod("rw/null.prg", 0666);
        refused.push_back({"RW\\NULL.PRG", kErrorDevice});
        in_rw.push_back("null.prg");
    }
    std::string failures = run_in_child(true, [&] {
        std::string found;
        for (const Refused& name : refused) {
            OutputFile out;
            errno = 0;
            if (out.create(name.name.c_str())) found += name.name + " accepted\n";
            else if (errno != name.error)
                found += name.name + ": " + file_error_text(errno) + ", not " + file_error_text(name.error) + "\n";
        }
        return found;
    });
    EXPECT_EQ(failures, "");
    EXPECT_EQ(contents("rw/locked.prg"), "locked");
    EXPECT_EQ(contents("ro/keep.prg"), "keep");
    std::sort(in_rw.begin(), in_rw.end());
    EXPECT_EQ(entries("rw"), in_rw);
    EXPECT_EQ(entries("ro"), Names{"keep.prg"});
    EXPECT_EQ(entries("."), (Names{"ro", "rw"}));
}

// As many links as the system follows in one name, and not one more.
TEST(OutputFile, FollowsAChainOfFortyLinks) {
    WorkingDirectory work;
    write_temp_file(work.path(), "target.prg", "old");
    for (int i = 1; i <= 41; ++i)
        ASSERT_EQ(symlink(i == 1 ? "target.prg" : ("l" + std::to_string(i - 1)).c_str(),
                          ("l" + std::to_string(i)).c_str()),
                  0);
    OutputFile out;
    ASSERT_TRUE(out.create("l40"));
    ASSERT_TRUE(write_all(out, "new"));
    ASSERT_TRUE(out.commit());
    EXPECT_EQ(contents("target.prg"), "new");
    errno = 0;
    EXPECT_FALSE(out.create("l41"));
    EXPECT_EQ(errno, ELOOP);
    EXPECT_EQ(entries(".").size(), 42u) << "nothing but the links and the target";
}

// Room for a large file is taken ahead of its writes; once it is committed the file
// holds its bytes whole and no more room than they need.
TEST(OutputFile, ALargeFileIsWholeAndTakesNoRoomBeyondItsBytes) {
    WorkingDirectory work;
    OutputFile out;
    ASSERT_TRUE(out.create("BIG.PRG"));
    std::string expected;
    for (int i = 0; expected.size() < (std::size_t{20} << 20); ++i) {
        std::string piece(65536 + i % 7, static_cast<char>('a' + i % 26));
        ASSERT_TRUE(write_all(out, piece));
        expected += piece;
    }
    ASSERT_TRUE(out.commit());
    EXPECT_TRUE(contents("BIG.PRG") == expected);
    struct stat info {};
    ASSERT_EQ(stat("BIG.PRG", &info), 0);
    EXPECT_EQ(static_cast<std::size_t>(info.st_size), expected.size());
    // A few blocks of the file system's own are allowed for, not megabytes.
    EXPECT_LT(static_cast<std::size_t>(info.st_blocks) * 512, expected.size() + (std::size_t{1} << 20));
}

TEST(OutputFile, FailedWriteUnderSizeLimitKeepsTheOldFile) {
    WorkingDirectory work;
    write_temp_file(work.path(), "cust.prg", "old procedures\r\n");
    std::string failures = run_in_child(false, [] {
        // As the programs do: a size limit shows as a failed write, not a signal.
        signal(SIGXFSZ, SIG_IGN);
        rlimit limit{4096, 4096};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return std::string("no size limit");
        OutputFile out;
        if (!out.create("CUST.PRG")) return std::string("not created");
        std::string line(100, 'x');
        bool failed = false;
        for (int i = 0; i < 100 && !failed; ++i) failed = !write_all(out, line);
        if (!failed) return std::string("writes past the limit succeeded");
        if (errno != EFBIG) return std::string("the failed write said ") + file_error_text(errno);
        errno = 0;
        if (write_all(out, "x")) return std::string("a write after the failure succeeded");
        errno = 0;
        if (out.commit()) return std::string("commit after a failed write succeeded");
        if (errno != EFBIG) return std::string("the commit said ") + file_error_text(errno);
        return std::string();
    });
    EXPECT_EQ(failures, "");
    EXPECT_EQ(contents("cust.prg"), "old procedures\r\n");
    EXPECT_EQ(entries("."), Names{"cust.prg"});
}

TEST(OutputFile, UncommittedFileIsRemoved) {
    WorkingDirectory work;
    write_temp_file(work.path(), "cust.prg", "old");
    {
        OutputFile out;
        ASSERT_TRUE(out.create("CUST.PRG"));
        ASSERT_TRUE(write_all(out, "half"));
        EXPECT_EQ(entries(".").size(), 2u);
    }
    EXPECT_EQ(entries("."), Names{"cust.prg"});
    OutputFile out;
    ASSERT_TRUE(out.create("CUST.PRG"));
    ASSERT_TRUE(write_all(out, "half"));
    out.abandon();
    EXPECT_FALSE(out.commit());
    EXPECT_EQ(contents("cust.prg"), "old");
    EXPECT_EQ(entries("."), Names{"cust.prg"});
}

void remove_and_die(int signal_number) {
    remove_pending_output();
    std::signal(signal_number, SIG_DFL);
    std::raise(signal_number);
}

TEST(OutputFile, SignalHandlerRemovesTheTemporaryFile) {
    WorkingDirectory work;
    write_temp_file(work.path(), "cust.prg", "old");
    std::string failures = run_in_child(false, [] {
        std::signal(SIGTERM, remove_and_die);
        OutputFile out;
        if (!out.create("CUST.PRG") || !write_all(out, "half")) return std::string("not written");
        if (entries(".").size() != 2) return std::string("no temporary file beside the target");
        std::raise(SIGTERM);
        return std::string("survived the signal");
    });
    EXPECT_EQ(failures, " (child ended by signal " + std::to_string(SIGTERM) + ")");
    EXPECT_EQ(contents("cust.prg"), "old");
    EXPECT_EQ(entries("."), Names{"cust.prg"});
}

// The folder renamed while the file is written (another user's mv): every ending, the
// signal handler's included, goes on in the folder where it now is.
TEST(OutputFile, FolderRenamedWhileWritingEndsThereWithNoTemporaryFile) {
    enum class Ending { kCommit, kAbandon, kSignal };
    struct Case {
        Ending ending;
        const char* name;
        const char* left;  // in the renamed folder
    };
    const Case cases[] = {
        {Ending::kCommit, "commit", "new"},
        {Ending::kAbandon, "abandon", "old"},
        {Ending::kSignal, "signal", "old"},
    };
    for (const Case& c : cases) {
        WorkingDirectory work;
        mkdir("out", 0777);
        write_temp_file(work.path(), "out/cust.prg", "old");
        std::string failures = run_in_child(false, [&] {
            OutputFile out;
            if (!out.create("OUT\\CUST.PRG") || !write_all(out, "new")) return std::string("not written");
            if (rename("out", "moved") != 0) return std::string("not renamed");
            switch (c.ending) {
            case Ending::kCommit: return std::string(out.commit() ? "" : "commit failed");
            case Ending::kAbandon: out.abandon(); return std::string();
            case Ending::kSignal: remove_pending_output(); _exit(0);
            }
            return std::string();
        });
        EXPECT_EQ(failures, "") << c.name;
        EXPECT_EQ(entries("."), Names{"moved"}) << c.name;
        EXPECT_EQ(entries("moved"), Names{"cust.prg"}) << c.name;
        EXPECT_EQ(contents("moved/cust.prg"), c.left) << c.name;
    }
}

// Links planted in a folder that everyone may write and only owners delete from (as
// /tmp): followed when they belong to the folder's owner or to the user writing, else
// refused, whatever the system's own protection says; elsewhere any link is followed.
// Root plants the others' links as nobody; it needs no user of its own.
TEST(OutputFile, LinksInSharedFoldersAreFollowedOnlyWhenTheirOwnersMayBeTrusted) {
    if (geteuid() != 0) GTEST_SKIP() << "links of another user can only be made as root";
    constexpr uid_t kNobody = 65534;
    enum class Folder { kShared, kSharedOwnedByNobody, kOpen };
    struct Case {
        const char* name;
        Folder folder;
        bool planted_by_nobody;
        bool through_directory;  // the link names a directory in the middle of the path
        bool followed;
    };
    const Case cases[] = {
        {"another user's link in a shared folder", Folder::kShared, true, false, false},
        {"another user's directory link in a shared folder", Folder::kShared, true, true, false},
        {"one's own link in a shared folder", Folder::kShared, false, false, true},
        {"the folder owner's link in a shared folder", Folder::kSharedOwnedByNobody, true, false, true},
        {"another user's link in an open folder without the sticky bit", Folder::kOpen, true, false, true},
    };
    for (const Case& c : cases) {
        WorkingDirectory work;
        mkdir("victim", 0755);
        write_temp_file(work.path(), "victim/chosen.prg", "the victim's file");
        mkdir("shared", 0777);
        chmod("shared", c.folder == Folder::kOpen ? 0777 : 01777);
        if (c.folder == Folder::kSharedOwnedByNobody) {
            ASSERT_EQ(chown("shared", kNobody, kNobody), 0);
        }
        std::string target = work.path() + (c.through_directory ? "/victim" : "/victim/chosen.prg");
        auto plant = [&] { return symlink(target.c_str(), "shared/out") == 0 ? "" : "no link"; };
        ASSERT_EQ(c.planted_by_nobody ? run_in_child(true, [&] { return std::string(plant()); })
                                      : std::string(plant()),
                  "")
            << c.name;
        OutputFile out;
        errno = 0;
        bool created = out.create(c.through_directory ? "SHARED\\OUT\\CHOSEN.PRG" : "SHARED\\OUT");
        EXPECT_EQ(created, c.followed) << c.name;
        if (!created) {
            EXPECT_EQ(errno, EACCES) << c.name;
            continue;
        }
        ASSERT_TRUE(write_all(out, "written"));
        ASSERT_TRUE(out.commit());
        EXPECT_EQ(contents("victim/chosen.prg"), "written") << c.name;
        EXPECT_TRUE(is_link("shared/out")) << c.name;
    }
}

}  // namespace
