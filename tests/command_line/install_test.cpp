// The installed tool: both programs and both manual pages (compressed) put in place
// under DESTDIR, and the pages rendered by man without a warning.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string>

#include "command_line_support.h"

namespace {

// Runs a shell command; its standard error is returned through err.
int shell(const std::string& command, std::string& err) {
    // The redirection is appended to the command's text, so it binds to the last simple command in
    // it. Each call captures into a file under its own temp_dir().
    std::string capture = temp_dir() + "/stderr";
    int status = std::system((command + " 2>'" + capture + "'").c_str());
    err = read_file(capture);
    // std::system gives a wait status, not an exit code: on Linux an exit of 3 arrives as 768 and
    // is unpacked to 3 here. A shell ended by a signal gives -1, which no exit code can equal.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool is_executable(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && (info.st_mode & S_IXUSR);
}

// Installs once for the whole suite; the tests only read the resulting tree, so their order does
// not matter. Each asserts status_ first, since the paths mean nothing after a failed install.
class Install : public testing::Test {
protected:
    static void SetUpTestSuite() {
        root_ = new std::string(temp_dir());
        std::string err;
        // DESTDIR is put before the prefix, so files land in root_/opt/scriblet, the path
        // installed() builds, and the real /opt is left alone.
        status_ = shell("DESTDIR='" + *root_ + "' cmake --install '" SCRIBLET_BUILD_DIR
                        "' --prefix /opt/scriblet >/dev/null",
                        err);
        if (status_ != 0) std::fprintf(stderr, "%s", err.c_str());
    }
    static void TearDownTestSuite() {
        delete root_;
        root_ = nullptr;
    }
    static std::string installed(const std::string& path) { return *root_ + "/opt/scriblet/" + path; }

    static std::string* root_;
    static int status_;
};

std::string* Install::root_ = nullptr;
// Not 0 until an install has succeeded.
int Install::status_ = -1;

TEST_F(Install, PutsBothProgramsAndBothPagesInPlace) {
    ASSERT_EQ(status_, 0);
    EXPECT_TRUE(is_executable(installed("bin/scriblet")));
    EXPECT_TRUE(is_executable(installed("bin/scriblet-gen")));
    EXPECT_TRUE(file_exists(installed("share/man/man1/scriblet.1.gz")));
    EXPECT_TRUE(file_exists(installed("share/man/man1/scriblet-gen.1.gz")));

    std::string err;
    EXPECT_EQ(shell("'" + installed("bin/scriblet-gen") + "' --version >/dev/null", err), 0) << err;
}

TEST_F(Install, ManualPagesRenderWithoutWarnings) {
    ASSERT_EQ(status_, 0);
    std::string err;
    if (shell("command -v man >/dev/null", err) != 0) GTEST_SKIP() << "man is not installed";
    for (const char* page : {"scriblet.1.gz", "scriblet-gen.1.gz"}) {
        SCOPED_TRACE(page);
        std::string path = installed(std::string("share/man/man1/") + page);
        EXPECT_EQ(shell("MANWIDTH=80 man -l --warnings '" + path + "' >/dev/null", err), 0);
        // Warnings need not change man's exit status, so standard error must be empty too.
        EXPECT_EQ(err, "");
        // The page says what the program is called and how it ends.
        std::string text = temp_dir() + "/page.txt";
        ASSERT_EQ(shell("MANWIDTH=80 man -l '" + path + "' >'" + text + "'", err), 0);
        std::string rendered = read_file(text);
        for (const char* section : {"SYNOPSIS", "EXIT STATUS", "EXAMPLES", "DIFFERENCES FROM"})
            EXPECT_NE(rendered.find(section), std::string::npos) << section;
    }
}

}  // namespace
