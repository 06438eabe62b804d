// scriblet-gen started with standard output or error closed, or with a read-only data
// file: the data file is only read, no file takes the place of a closed stream, and a
// run that needs standard output still fails, saying why.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "files_support.h"
#include "command_line_support.h"

namespace {

// A table of 1,000 records, with a field named CORRECT so that a generation warns on
// standard error, and a format file so that every warning path runs.
std::string folder_with_big_table(std::string dir = temp_dir()) {
    DbfLayout layout;
    layout.record_count = 1000;
    layout.fields = {{"NAME", 'C', 20}, {"CORRECT", 'L', 1}};
    layout.after_header.clear();
    for (int record = 0; record < 1000; ++record)
        layout.after_header += " " + std::string(20, static_cast<char>('A' + record % 26)) + "T";
    layout.after_header += '\x1A';
    write_temp_file(dir, "big.dbf", dbf_bytes(layout));
    write_temp_file(dir, "big.fmt", "@ 3,20 get BIG->NAME\r\n");
    return dir;
}

TEST(ClosedDescriptors, TheDataFileKeepsEveryByteAndAClosedOutputStillFails) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        Stream out;
        Stream err;
        int status;
        std::string err_holds;  // "" when standard error is closed or should stay empty
    };
    const Case cases[] = {
        {"the structure listing, standard output closed", {"-s", "big"}, Stream::kClosed,
         Stream::kCaptured, 1, "scriblet-gen: standard output: Unable to write output file: Bad file descriptor\n"},
        {"the checks, standard output closed", {"--check", "big"}, Stream::kClosed, Stream::kCaptured, 1,
         "scriblet-gen: standard output: Unable to write output file: Bad file descriptor\n"},
        {"the procedure file to standard output, closed", {"-o", "-", "big"}, Stream::kClosed,
         Stream::kCaptured, 1, "scriblet-gen: standard output: Unable to write output file: Bad file descriptor\n"},
        {"a generation with warnings, standard error closed", {"--force", "big"}, Stream::kCaptured,
         Stream::kClosed, 0, ""},
        {"a generation, both closed", {"--force", "big"}, Stream::kClosed, Stream::kClosed, 0, ""},
        {"a usage error, both closed", {"--bogus", "big"}, Stream::kClosed, Stream::kClosed, 2, ""},
    };
    for (const Case& c : cases) {
        std::string dir = folder_with_big_table();
        const std::string before = read_file(dir + "/big.dbf");
        GenResult result = run_gen(c.args, dir, "", c.out, c.err);
        EXPECT_EQ(result.status, c.status) << c.name << ": " << result.err;
        if (c.err == Stream::kCaptured) {
            // The warnings come first; the last line is the failure.
            EXPECT_NE(result.err.find(c.err_holds), std::string::npos) << c.name << ": " << result.err;
        }
        // Compared whole but not printed: a changed table is a thousand records long.
        EXPECT_TRUE(read_file(dir + "/big.dbf") == before) << c.name << ": the data file changed";
        EXPECT_EQ(read_file(dir + "/big.fmt"), "@ 3,20 get BIG->NAME\r\n") << c.name;
        bool generated = c.status == 0;
        EXPECT_EQ(file_exists(dir + "/BIG.PRG"), generated) << c.name;
    }
}

// Only read, so a data file its user may not write is still generated from (root may
// write any file, so the run is made as nobody).
TEST(ClosedDescriptors, AReadOnlyDataFileIsRead) {
    WorkingDirectory work;
    std::string dir = folder_with_big_table(work.path());
    ASSERT_EQ(chmod((dir + "/big.dbf").c_str(), 0444), 0);
    std::string answer = run_in_child(true, [&] {
        GenResult result = run_gen({"--quiet", "big"}, dir);
        return std::to_string(result.status) + " " + result.err;
    });
    EXPECT_EQ(answer, "0 ");
    EXPECT_TRUE(file_exists(dir + "/BIG.PRG"));
}

}  // namespace
