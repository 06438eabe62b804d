// Several data files in one run: no output of the run, by whatever name, lands on an
// input of any of them (a data file, a format file, a memo file) nor on an output it
// has already written; standard output or error on an input refuses the whole run.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "command_line_support.h"

namespace {

// a.dbf with a.fmt; b.dbf a table with a memo file (first byte 131) beside b.fmt and
// b.dbt; bad.dbf a dBase II table and vfp.dbf a Visual FoxPro table with an integer
// field, both refused, each beside its format file.
std::string folder_of_tables() {
    std::string dir = temp_dir();
    DbfLayout plain;
    plain.fields = {{"NAME", 'C', 20}};
    write_temp_file(dir, "a.dbf", dbf_bytes(plain));
    write_temp_file(dir, "a.fmt", "@ 3,20 GET A->NAME\r\n");
    DbfLayout with_memo;
    with_memo.version = 0x83;
    with_memo.fields = {{"NAME", 'C', 20}, {"NOTES", 'M', 10}};
    write_temp_file(dir, "b.dbf", dbf_bytes(with_memo));
    write_temp_file(dir, "b.fmt", "@ 3,20 GET B->NAME\r\n");
    write_temp_file(dir, "b.dbt", std::string(512, '\x1A') + "the notes\x1A\x1A");
    DbfLayout refused;
    refused.version = 0x02;
    write_temp_file(dir, "bad.dbf", dbf_bytes(refused));
    write_temp_file(dir, "bad.fmt", "@ 3,20 SAY 'dBase II'\r\n");
    DbfLayout unheld;
    unheld.version = 0x30;
    unheld.fields = {{"NAME", 'C', 20}, {"ID", 'I', 4}};
    write_temp_file(dir, "vfp.dbf", dbf_bytes(unheld));
    write_temp_file(dir, "vfp.fmt", "@ 3,20 GET VFP->NAME\r\n");
    return dir;
}

std::uint64_t checksum(const std::string& bytes) {
    std::uint64_t sum = 14695981039346656037ull;  // FNV-1a
    for (char c : bytes) sum = (sum ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    return sum;
}

// Every input of the folder's tables with the checksum of its bytes.
std::map<std::string, std::uint64_t> input_checksums(const std::string& dir) {
    std::map<std::string, std::uint64_t> sums;
    for (const char* name : {"a.dbf", "a.fmt", "b.dbf", "b.fmt", "b.dbt", "B.DBT", "bad.dbf", "bad.fmt", "vfp.dbf", "vfp.fmt"}) {
        std::string path = dir + "/" + name;
        if (file_exists(path)) sums[name] = checksum(read_file(path));
    }
    return sums;
}

const std::string kProgram = "scriblet-gen: ";
const std::string kPrgStart = "********";

struct InputCase {
    std::string what;
    std::vector<std::string> args;
    std::function<void(const std::string& dir)> prepare;
    std::string stdout_onto;  // a file of the folder that standard output appends to
    std::string stderr_onto;  // likewise standard error ("": captured)
    int status;
    std::string err;                    // standard error, when captured
    std::vector<std::string> written;   // procedure files the run still writes
    std::vector<std::string> absent;    // files it does not make
};

void nothing(const std::string&) {}

auto symbolic_link(const std::string& target, const std::string& name) {
    return [=](const std::string& dir) { ASSERT_EQ(symlink(target.c_str(), (dir + "/" + name).c_str()), 0); };
}

auto hard_link(const std::string& target, const std::string& name) {
    return [=](const std::string& dir) {
        ASSERT_EQ(link((dir + "/" + target).c_str(), (dir + "/" + name).c_str()), 0);
    };
}

std::vector<InputCase> input_cases() {
    const std::string bad_refused =
        kProgram + "bad.dbf is not a dbase III data file (first byte 0x02: a dBase II or FoxBASE table)\n";
    return {
        // Standard output or error on any table's input: nothing run, status 2.
        {"--structure with standard output on a later table", {"--structure", "a", "b"}, nothing, "b.dbf", "", 2,
         kProgram + "standard output: Output file is the data file of B.DBF\n", {}, {}},
        {"--check with standard output appending to a later format file", {"--check", "a", "b"}, nothing, "b.fmt",
         "", 2, kProgram + "standard output: Output file is the format file of B.DBF\n", {}, {}},
        {"--check with standard error on a later memo file", {"--check", "a", "b"}, nothing, "", "b.dbt", 2, "", {},
         {}},
        {"--structure --json with standard output on the first table", {"--structure", "--json", "a", "b"}, nothing,
         "a.dbf", "", 2, kProgram + "standard output: Output file is the data file of A.DBF\n", {}, {}},
        {"a generation with standard output on a table writes no procedure file", {"--force", "a", "b"}, nothing,
         "b.dbf", "", 2, kProgram + "standard output: Output file is the data file of B.DBF\n", {},
         {"A.PRG", "B.PRG"}},
        {"a generation with standard error on a format file", {"--force", "a", "b"}, nothing, "", "a.fmt", 2, "",
         {}, {"A.PRG", "B.PRG"}},
        {"one table with standard output on its own memo file", {"--check", "b"}, nothing, "b.dbt", "", 2,
         kProgram + "standard output: Output file is the memo file\n", {}, {}},

        // A procedure file on another table's input: that table alone is refused.
        {"a procedure file linked to a later table", {"--force", "a", "b"}, symbolic_link("b.dbf", "a.prg"), "",
         "", 1, kProgram + "a.prg: Output file is the data file of B.DBF\n", {"B.PRG"}, {}},
        {"a procedure file hard-linked to an earlier format file", {"--force", "a", "b"},
         hard_link("a.fmt", "b.prg"), "", "", 1, kProgram + "b.prg: Output file is the format file of A.DBF\n",
         {"A.PRG"}, {}},
        {"a procedure file linked through .. to a later format file", {"--force", "a", "b"},
         [](const std::string& dir) {
             ASSERT_EQ(mkdir((dir + "/sub").c_str(), 0777), 0);
             symbolic_link("sub/../b.fmt", "a.prg")(dir);
         },
         "", "", 1, kProgram + "a.prg: Output file is the format file of B.DBF\n", {"B.PRG"}, {}},
        {"a procedure file found ignoring case that is a later memo file", {"--force", "a", "b"},
         hard_link("b.dbt", "A.Prg"), "", "", 1, kProgram + "A.Prg: Output file is the memo file of B.DBF\n",
         {"B.PRG"}, {}},
        {"a table that is refused stays an input", {"--force", "a", "bad"}, symbolic_link("bad.dbf", "a.prg"), "",
         "", 1, kProgram + "a.prg: Output file is the data file of BAD.DBF\n" + bad_refused, {}, {}},
        // A table refused for its header or a field is not generated from, but its
        // format file beside it is the user's all the same.
        {"a procedure file linked to a refused table's format file", {"--force", "a", "bad"},
         symbolic_link("bad.fmt", "a.prg"), "", "", 1,
         kProgram + "a.prg: Output file is the format file of BAD.DBF\n" + bad_refused, {}, {}},
        {"--check with standard output appending to a refused table's format file", {"--check", "a", "vfp"},
         nothing, "vfp.fmt", "", 2, kProgram + "standard output: Output file is the format file of VFP.DBF\n", {},
         {}},
        {"two procedure files that are one file: the later one is refused", {"--force", "a", "b"},
         [](const std::string& dir) {
             write_temp_file(dir, "b.prg", "the old procedure file\r\n");
             symbolic_link("b.prg", "a.prg")(dir);
         },
         "", "", 1, kProgram + "b.prg: Output file is the procedure file of A.DBF\n", {"b.prg"}, {}},

        // The memo file of a table whose first byte is 131, with or without the format file.
        {"-o on the memo file", {"--force", "-o", "b.dbt", "b"}, nothing, "", "", 1,
         kProgram + "b.dbt: Output file is the memo file\n", {}, {}},
        {"-o on the memo file found ignoring case, with --no-format", {"--force", "--no-format", "-o", "B.Dbt", "b"},
         [](const std::string& dir) { ASSERT_EQ(rename((dir + "/b.dbt").c_str(), (dir + "/B.DBT").c_str()), 0); },
         "", "", 1, kProgram + "B.DBT: Output file is the memo file\n", {}, {}},
        {"--structure -o on the memo file", {"--structure", "--force", "-o", "b.dbt", "b"}, nothing, "", "", 1,
         kProgram + "b.dbt: Output file is the memo file\n", {}, {}},
        {"--structure --json -o on the memo file", {"--structure", "--json", "--force", "-o", "b.dbt", "b"}, nothing, "",
         "", 1, kProgram + "b.dbt: Output file is the memo file\n", {}, {}},
        // A table whose first byte is 3 has no memo file: a .dbt beside it is nobody's.
        {"-o on a .dbt beside a table without memo fields", {"--force", "-o", "a.dbt", "a"},
         [](const std::string& dir) { write_temp_file(dir, "a.dbt", "not a memo file"); }, "", "", 0, "",
         {"a.dbt"}, {}},
    };
}

class RunInputs : public testing::TestWithParam<InputCase> {};

TEST_P(RunInputs, NoOutputLandsOnAnInput) {
    const InputCase& c = GetParam();
    std::string dir = folder_of_tables();
    c.prepare(dir);
    std::map<std::string, std::uint64_t> before = input_checksums(dir);
    GenResult result = run_gen(c.args, dir, c.stdout_onto.empty() ? "" : dir + "/" + c.stdout_onto,
                               Stream::kCaptured, Stream::kCaptured,
                               c.stderr_onto.empty() ? "" : dir + "/" + c.stderr_onto);
    EXPECT_EQ(result.status, c.status);
    if (c.stderr_onto.empty()) {
        EXPECT_EQ(result.err, c.err);
    }
    if (c.stdout_onto.empty() && c.status == 2) {
        EXPECT_EQ(result.out, "");
    }
    EXPECT_EQ(input_checksums(dir), before);
    for (const std::string& name : c.written)
        EXPECT_EQ(read_file(dir + "/" + name).rfind(kPrgStart, 0), 0u) << name << " was not written";
    for (const std::string& name : c.absent) EXPECT_FALSE(file_exists(dir + "/" + name)) << name << " was made";
}

std::string case_name(const testing::TestParamInfo<InputCase>& info) { return case_test_name(info.param.what.c_str()); }

INSTANTIATE_TEST_SUITE_P(Table, RunInputs, testing::ValuesIn(input_cases()), case_name);

}  // namespace
