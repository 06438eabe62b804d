// Format lines nested as deep as a statement can hold, read with --mend on a stack of
// 256 KiB: the run ends as usual, whatever the depth.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <string>
#include <vector>

#include "child.h"
#include "command_line_support.h"

namespace {

// Builds a format file from ten copies of two deeply nested statements, then runs the generator
// over it twice, each time in a child process with a lowered stack limit. Each child answers with
// a string: empty for success, otherwise the signal, exit status or setup step that failed.
std::string nested(const char* open, std::size_t depth, const char* close) {
    std::string text;
    for (std::size_t i = 0; i < depth; ++i) text += open;
    text += "1";
    for (std::size_t i = 0; i < depth; ++i) text += close;
    return text;
}

TEST(SmallStack, DeepNestingEndsNormally) {
    std::string dir = temp_dir();
    DbfLayout layout;
    layout.fields = {{"NAME", 'C', 10}, {"AMOUNT", 'N', 8, 2}};
    write_temp_file(dir, "T.DBF", dbf_bytes(layout));
    std::string format;
    for (int copy = 0; copy < 10; ++copy) {
        // 32700 openers, the 1 and 32700 closers make an expression of 65401 characters.
        format += "@ " + nested("(", 32700, ")") + ",1 SAY 'x' GET AMOUNT\r\n";
        format += "@ 1,1 SAY " + nested("A(", 21000, ")") + " GET NAME\r\n";
    }
    write_temp_file(dir, "T.FMT", format);
    const std::vector<std::vector<std::string>> runs = {
        {"--mend", "--quiet", "T.DBF"},
        {"--check", "--mend", "T.DBF"},
    };
    for (const std::vector<std::string>& args : runs) {
        // The limit is lowered in a child because setrlimit acts on the calling process, and
        // without privileges a lowered hard limit cannot be raised again.
        std::string answer = run_in_child(false, [&] {
            constexpr rlim_t kStack = 256 * 1024;
            rlimit limit{kStack, kStack};
            if (setrlimit(RLIMIT_STACK, &limit) != 0) return std::string("cannot lower the stack limit");
            GenResult run = run_gen(args, dir);
            if (run.signal != 0) return "ended by signal " + std::to_string(run.signal);
            return run.status == 0 ? std::string() : "exit status " + std::to_string(run.status) + ": " + run.err;
        });
        EXPECT_EQ(answer, "") << args[0];
    }
    EXPECT_TRUE(file_exists(dir + "/T.PRG"));
}

}  // namespace
