// scriblet-gen for scripts: several data files in one call, each as if alone, the exit
// status over all of them, and the structure listing written to a file as safely as a
// procedure file. A usage error reads and writes nothing.
#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "command_line_support.h"

namespace {

// Runs the batch program in newly made folders and compares the exit status, both output streams
// and the files left behind with what is expected. The rows of batch_cases drive one parameterised
// test: folder_of_tables makes the common files, the row's setup adds its own, and the folder is
// read before and after the run. Two separate tests follow, one comparing a call for several data
// files with one call for each, the other sending standard output onto a file the run reads. The
// expected texts are shared constants, so a change in the program's wording is made here once.
const std::string kCleanFormat =
    "@ 3,5 SAY 'Name'\r\n"
    "@ 3,20 GET CLEAN->NAME\r\n";

// clean.dbf and clean.fmt give no warning; hazard.dbf has a field named OPTION (and
// hazard.fmt holds nothing to warn about); bad.dbf is a dBase II table.
std::string folder_of_tables() {
    std::string dir = temp_dir();
    DbfLayout clean;
    clean.fields = {{"NAME", 'C', 20}, {"AMOUNT", 'N', 8, 2}};
    write_temp_file(dir, "clean.dbf", dbf_bytes(clean));
    write_temp_file(dir, "clean.fmt", kCleanFormat);
    DbfLayout hazard;
    // Shows up as the record count in kHazardListing; the clean table leaves it unset and is
    // listed with 0.
    hazard.record_count = 12;
    // OPTION is also the name of a memory variable in the generated EDIT procedure, and that clash
    // is what kHazardWarning reports.
    hazard.fields = {{"OPTION", 'C', 1}, {"CITY", 'C', 15}};
    write_temp_file(dir, "hazard.dbf", dbf_bytes(hazard));
    write_temp_file(dir, "hazard.fmt", "@ 1,1 SAY 'City'\r\n");
    DbfLayout bad;
    // This becomes the first byte of the file, the one kBadRefused quotes as 0x02.
    bad.version = 0x02;
    bad.fields = {{"NAME", 'C', 10}};
    write_temp_file(dir, "bad.dbf", dbf_bytes(bad));
    return dir;
}

// Every file of the folder with its bytes, sub-folders by their files.
void list_folder(const std::string& dir, const std::string& prefix,
                 std::map<std::string, std::string>& files) {
    DIR* listing = opendir(dir.c_str());
    // A folder that cannot be opened counts as empty.
    if (listing == nullptr) return;
    while (const dirent* entry = readdir(listing)) {
        std::string name = entry->d_name;
        // Following these two would walk the same folders without end.
        if (name == "." || name == "..") continue;
        std::string path = dir + "/" + name;
        struct stat info;
        // lstat does not follow links, so a link to a folder is not entered. A file in a
        // sub-folder gets a key such as sub/a.txt.
        if (lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
            list_folder(path, prefix + name + "/", files);
        else
            files[prefix + name] = read_file(path);
    }
    closedir(listing);
}

// The map holds names and bytes, so comparing two of them shows a file added, removed or changed.
std::map<std::string, std::string> folder_contents(const std::string& dir) {
    std::map<std::string, std::string> files;
    list_folder(dir, "", files);
    return files;
}

// With --check this text stands alone on standard output; when procedures are generated it goes to
// standard error behind "scriblet-gen: warning: ".
const std::string kHazardWarning =
    "hazard.dbf: field OPTION: EDIT uses a memory variable OPTION, and dBase finds the field "
    "first, so EDIT edits the field and may never leave its loop";

// Compared exactly, so the blanks that end a line without decimals are part of the expected text.
const std::string kCleanListing =
    "Structure for database: CLEAN.DBF\n"
    "Number of data records: 0\n"
    "Date of last update   :  7/3/91\n"
    "Field  Field Name  Type       Width    Dec\n"
    "  1    NAME        Character    20        \n"
    "  2    AMOUNT      Numeric       8        2\n";

const std::string kHazardListing =
    "Structure for database: HAZARD.DBF\n"
    "Number of data records: 12\n"
    "Date of last update   :  7/3/91\n"
    "Field  Field Name  Type       Width    Dec\n"
    "  1    OPTION      Character     1        \n"
    "  2    CITY        Character    15        \n";

// A file that is found is named as the folder spells it, here in lower case; a missing one is
// named in capitals, as NOPE.DBF is in the rows below.
const std::string kBadRefused =
    "scriblet-gen: bad.dbf is not a dbase III data file (first byte 0x02: a dBase II or "
    "FoxBASE table)\n";

const std::string kUsageHint = "Try 'scriblet-gen --help' for more information.\n";

// A usage error is one message followed by the hint, and goes with exit status 2.
std::string usage(const std::string& text) { return "scriblet-gen: " + text + "\n" + kUsageHint; }

// For rows that need no extra files. The test calls setup for each row, and an empty std::function
// would throw there.
void nothing(const std::string&) {}

struct BatchCase {
    // Serves as the label in failure output and, through case_name, as the test's name, so it must
    // differ from row to row.
    const char* what;
    std::vector<std::string> args;
    std::function<void(const std::string& dir)> setup;  // on top of folder_of_tables()
    // 0 is success, 1 a file that failed, 2 a usage error and 3 a warning from --check; a failure
    // outweighs a warning.
    int status;
    std::string out;  // standard output exactly
    std::string err;  // standard error exactly
    // Files afterwards: each with the text it must start with ("" only that it exists).
    std::map<std::string, std::string> written;
    // Matched by exact case, so a row can ask both that clean.prg was kept and that no CLEAN.PRG
    // was made next to it.
    std::vector<std::string> absent;  // files that must not exist afterwards
};

// gtest finds this by the argument's type, so it must stay in the same namespace as BatchCase;
// without it a failing row would be shown as raw bytes.
void PrintTo(const BatchCase& c, std::ostream* os) { *os << c.what; }

// Enough to tell a generated procedure file from the "old" that a setup writes.
const std::string kPrgStart = "*******";

// In each row the outputs follow the order of the data files. For --check with hazard and bad, the
// warning goes to standard output, the refusal to standard error, and the status is 1 rather than
// 3. For clean given twice with --force, the first run over it writes CLEAN.PRG and the second is
// refused, because --force does not let one call overwrite its own result; the status is 1 and the
// file stays.
const std::vector<BatchCase>& batch_cases() {
    static const std::vector<BatchCase> cases = {
        // Several data files, each as if alone.
        {"a procedure file for each, in one call", {"clean", "hazard"}, nothing, 0, "",
         "scriblet-gen: warning: " + kHazardWarning + "\n",
         {{"CLEAN.PRG", kPrgStart}, {"HAZARD.PRG", kPrgStart}}, {}},
        {"a failure does not stop the files after it", {"clean", "nope", "bad", "hazard"}, nothing,
         1, "",
         "scriblet-gen: error accessing NOPE.DBF: No such file or directory\n" + kBadRefused +
             "scriblet-gen: warning: " + kHazardWarning + "\n",
         {{"CLEAN.PRG", kPrgStart}, {"HAZARD.PRG", kPrgStart}}, {"NOPE.PRG", "BAD.PRG"}},
        {"an existing procedure file is kept and the others are written",
         {"clean", "hazard"},
         [](const std::string& dir) { write_temp_file(dir, "clean.prg", "old"); }, 1, "",
         "scriblet-gen: clean.prg: Output file already exists (--force replaces it)\n"
         "scriblet-gen: warning: " + kHazardWarning + "\n",
         {{"clean.prg", "old"}, {"HAZARD.PRG", kPrgStart}}, {"CLEAN.PRG"}},
        {"--force replaces each", {"--force", "--quiet", "clean", "hazard"},
         [](const std::string& dir) {
             // Both old files have lower-case names, and the row expects the new text under those
             // same names: a file found ignoring case is replaced where it is.
             write_temp_file(dir, "clean.prg", "old");
             write_temp_file(dir, "hazard.prg", "old");
         },
         0, "", "", {{"clean.prg", kPrgStart}, {"hazard.prg", kPrgStart}}, {}},
        {"one data file twice is generated once", {"--force", "clean", "clean"}, nothing, 1, "",
         "scriblet-gen: CLEAN.PRG: Output file is the procedure file of CLEAN.DBF\n",
         {{"CLEAN.PRG", kPrgStart}}, {}},
        {"--check warns for one: status 3", {"--check", "clean", "hazard"}, nothing, 3,
         kHazardWarning + "\n", "", {}, {"CLEAN.PRG", "HAZARD.PRG"}},
        {"--check clean for all: status 0", {"--check", "clean", "clean"}, nothing, 0, "", "", {},
         {}},
        {"--check: a failure outweighs a warning", {"--check", "hazard", "bad"}, nothing, 1,
         kHazardWarning + "\n", kBadRefused, {}, {}},
        {"--structure lists each in the order given", {"--structure", "hazard", "clean"}, nothing,
         0, kHazardListing + kCleanListing, "", {}, {}},
        {"--structure: a failed file lists nothing", {"-s", "clean", "nope"}, nothing, 1,
         kCleanListing, "scriblet-gen: error accessing NOPE.DBF: No such file or directory\n", {},
         {}},

        // Usage errors: found before any file is read, and nothing written.
        {"-o with two data files", {"-o", "x.prg", "clean", "hazard"}, nothing, 2, "",
         usage("--output cannot be given with more than one DATAFILE"), {}, {}},
        {"-o for standard output with two data files", {"clean", "hazard", "-o", "-"}, nothing, 2, "",
         usage("--output cannot be given with more than one DATAFILE"), {}, {}},
        {"-f with two data files", {"--check", "-f", "clean.fmt", "clean", "hazard"}, nothing, 2,
         "", usage("--format cannot be given with more than one DATAFILE"), {}, {}},
        {"an unknown option after good data files", {"clean", "hazard", "--bogus"}, nothing, 2,
         "", usage("unknown option '--bogus'"), {}, {}},
        {"a refused setting after good data files", {"clean", "hazard", "-v", "a-b"}, nothing, 2,
         "", usage("--variable-prefix: \"A-B\" holds \"-\", which is not allowed there"), {}, {}},
        {"an empty data file among others", {"clean", "", "hazard"}, nothing, 2, "",
         usage("an empty DATAFILE was given"), {}, {}},
        {"--json without --structure or --check", {"--json", "clean"}, nothing, 2, "",
         usage("--json needs --structure or --check"), {}, {}},

        // --structure -o: written as a procedure file is.
        {"--structure -o writes the listing to the file", {"-s", "-o", "list.txt", "clean"},
         nothing, 0, "", "", {{"list.txt", kCleanListing}}, {"CLEAN.PRG", "LIST.TXT"}},
        {"--structure -o - is standard output", {"-s", "-o", "-", "clean"}, nothing, 0,
         kCleanListing, "", {}, {"-"}},
        {"--structure -o keeps an existing file", {"-s", "-o", "list.txt", "clean"},
         [](const std::string& dir) { write_temp_file(dir, "list.txt", "old"); }, 1, "",
         "scriblet-gen: list.txt: Output file already exists (--force replaces it)\n",
         {{"list.txt", "old"}}, {}},
        {"--structure -o keeps one found ignoring case", {"-s", "-o", "LIST.TXT", "clean"},
         [](const std::string& dir) { write_temp_file(dir, "list.txt", "old"); }, 1, "",
         "scriblet-gen: list.txt: Output file already exists (--force replaces it)\n",
         {{"list.txt", "old"}}, {"LIST.TXT"}},
        {"--structure --force -o replaces it", {"-s", "--force", "-o", "list.txt", "clean"},
         [](const std::string& dir) { write_temp_file(dir, "list.txt", std::string(9000, 'x')); },
         0, "", "", {{"list.txt", kCleanListing}}, {}},
        {"--structure -o is never the data file", {"-s", "--force", "-o", "clean.dbf", "clean"},
         nothing, 1, "", "scriblet-gen: clean.dbf: Output file is the data file\n",
         {{"clean.dbf", std::string(1, '\x03')}}, {}},
        {"--structure -o is never the format file", {"-s", "--force", "-o", "CLEAN.FMT", "clean"},
         nothing, 1, "", "scriblet-gen: clean.fmt: Output file is the format file\n",
         {{"clean.fmt", kCleanFormat}}, {}},
        {"--structure -o is never the format file given", 
         {"-s", "--force", "-f", "other.fmt", "-o", "other.fmt", "clean"},
         [](const std::string& dir) { write_temp_file(dir, "other.fmt", "@ 1,1 SAY 'x'\r\n"); }, 1,
         "", "scriblet-gen: other.fmt: Output file is the format file\n",
         {{"other.fmt", "@ 1,1 SAY 'x'\r\n"}}, {}},
        {"--structure -o in a folder that does not exist", {"-s", "-o", "nodir/list.txt", "clean"},
         nothing, 1, "",
         "scriblet-gen: nodir/list.txt: Unable to create output file: No such file or directory\n",
         {}, {"nodir"}},
        {"--structure -o of a table that is refused writes nothing",
         {"-s", "-o", "list.txt", "bad"}, nothing, 1, "",
         kBadRefused, {}, {"list.txt"}},
        {"--structure --json -o writes the JSON to the file",
         {"-s", "--json", "-o", "list.json", "clean"}, nothing, 0, "", "",
         {{"list.json", "[\n  {\n    \"file\": \"clean.dbf\",\n"}}, {}},
        {"--structure --json -o keeps an existing file", {"-s", "--json", "-o", "list.json", "nope"},
         [](const std::string& dir) { write_temp_file(dir, "list.json", "old"); }, 1, "",
         "scriblet-gen: error accessing NOPE.DBF: No such file or directory\n"
         "scriblet-gen: list.json: Output file already exists (--force replaces it)\n",
         {{"list.json", "old"}}, {}},
        {"--check writes no file whatever -o says", {"--check", "-o", "list.txt", "clean"},
         nothing, 0, "", "", {}, {"list.txt", "CLEAN.PRG"}},
    };
    return cases;
}

// Holds no state, since each row gets its own folder inside the test body.
class BatchRun : public testing::TestWithParam<BatchCase> {};

TEST_P(BatchRun, StatusOutputAndFiles) {
    const BatchCase& c = GetParam();
    std::string dir = folder_of_tables();
    c.setup(dir);
    // Taken after setup, so the files a row adds for itself do not count as changes made by the
    // program.
    std::map<std::string, std::string> before = folder_contents(dir);
    GenResult result = run_gen(c.args, dir);

    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(result.out, c.out);
    EXPECT_EQ(result.err, c.err);
    std::map<std::string, std::string> after = folder_contents(dir);
    for (const auto& [name, start] : c.written) {
        // An ASSERT, because after[name] on the next line would add a missing name to the map with
        // empty bytes.
        ASSERT_TRUE(after.count(name)) << name << " is not there";
        // Compares only as many bytes as the row gives: kPrgStart checks the first 7, and an empty
        // text matches whatever is there.
        EXPECT_EQ(after[name].substr(0, start.size()), start) << name;
    }
    for (const std::string& name : c.absent) EXPECT_FALSE(after.count(name)) << name << " was made";
    // Other failures may still write files for the data files that went well, so only status 2
    // promises an unchanged folder.
    if (c.status == 2) {
        EXPECT_EQ(after, before) << "a usage error changed the folder";
    }
    // Asked of each row, whether it succeeded or not. A result of 0 means the name begins with the
    // prefix; one that merely holds it further on is allowed.
    for (const auto& [name, bytes] : after)
        EXPECT_NE(name.find(".scriblet-"), 0u) << "temporary file left: " << name;
}

// gtest wants unique names made of letters, digits and underscores, while the labels hold blanks,
// dashes and colons, so they pass through case_test_name.
std::string case_name(const testing::TestParamInfo<BatchCase>& info) {
    return case_test_name(info.param.what);
}

// A row's full name is Table/BatchRun.StatusOutputAndFiles/ and then its own name, which a test
// filter can pick out.
INSTANTIATE_TEST_SUITE_P(Table, BatchRun, testing::ValuesIn(batch_cases()), case_name);

// Several data files give what one call for each gives, byte for byte, in order.
TEST(SeveralDataFiles, GiveWhatOneCallForEachGives) {
    std::string dir = folder_of_tables();
    // The combined call needs a folder of its own: in a shared one, the procedure files it wrote
    // would make the single calls refuse to write theirs. bad.dbf is not copied, as both files
    // here must succeed.
    std::string together = temp_dir();
    for (const char* name : {"clean.dbf", "clean.fmt", "hazard.dbf", "hazard.fmt"})
        write_temp_file(together, name, read_file(dir + "/" + name));
    GenResult both = run_gen({"-p", "x", "clean", "hazard"}, together);
    GenResult clean = run_gen({"-p", "x", "clean"}, dir);
    GenResult hazard = run_gen({"-p", "x", "hazard"}, dir);
    // The field OPTION still gives its warning, but outside --check a warning does not change the
    // exit status.
    EXPECT_EQ(both.status, 0);
    // Joined in the order of the arguments, clean before hazard.
    EXPECT_EQ(both.err, clean.err + hazard.err);
    EXPECT_EQ(read_file(together + "/CLEAN.PRG"), read_file(dir + "/CLEAN.PRG"));
    EXPECT_EQ(read_file(together + "/HAZARD.PRG"), read_file(dir + "/HAZARD.PRG"));

    // Can run in the folder that already holds procedure files, since --check writes none. The
    // order is turned round from the calls above, and -v gets an empty value, which is accepted
    // where an empty data file name is a usage error.
    GenResult checks = run_gen({"--check", "-v", "", "hazard", "clean"}, dir);
    GenResult first = run_gen({"--check", "-v", "", "hazard"}, dir);
    GenResult second = run_gen({"--check", "-v", "", "clean"}, dir);
    // One file with a warning is enough for 3, though the clean one comes after it.
    EXPECT_EQ(checks.status, 3);
    EXPECT_EQ(checks.out, first.out + second.out);
}

}  // namespace

namespace {

// The listing and the warnings go to standard output, which is never the data file or
// the format file being read: the run is refused before anything is appended to either.
TEST(StandardOutput, IsNeverTheDataFileNorTheFormatFile) {
    // hazard is used because it has something to print in both modes; --check on clean prints
    // nothing, so a missing refusal would leave the files unchanged and go unnoticed.
    for (const char* mode : {"--structure", "--check"}) {
        SCOPED_TRACE(mode);
        std::string dir = folder_of_tables();
        // Read before the run, as the bytes come from dbf_bytes and there is no constant to
        // compare with.
        std::string table = read_file(dir + "/hazard.dbf");
        GenResult onto_table = run_gen({mode, "hazard"}, dir, dir + "/hazard.dbf");
        // Status 2, as for a usage error, while naming the data file with -o gives 1 in the table
        // above.
        EXPECT_EQ(onto_table.status, 2);
        EXPECT_EQ(onto_table.err, "scriblet-gen: standard output: Output file is the data file\n");
        EXPECT_EQ(read_file(dir + "/hazard.dbf"), table);
        // Can use the same folder, because the refused run before it changed nothing.
        GenResult onto_format = run_gen({mode, "hazard"}, dir, dir + "/hazard.fmt");
        EXPECT_EQ(onto_format.status, 2);
        EXPECT_EQ(onto_format.err, "scriblet-gen: standard output: Output file is the format file\n");
        // The same text that folder_of_tables writes to hazard.fmt; the two must be changed
        // together.
        EXPECT_EQ(read_file(dir + "/hazard.fmt"), "@ 1,1 SAY 'City'\r\n");
    }
}

}  // namespace
