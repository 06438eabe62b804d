// scriblet-gen from its command line: every option, the defaults, the refusals, and
// what each leaves on standard error and in the folder.
#include <dirent.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "command_line_support.h"

namespace {

// Drives the built scriblet-gen as a separate process and checks its exit status, its standard
// error and output, and the files it leaves in the folder. Most of the expectations are rows of
// command_cases(). GoogleTest hands the rows one by one to the CommandLine test, which fills a
// folder with customer_folder(), lets the row's setup change it, calls run_gen() and compares the
// result. The tests after the table cover what a row has no column for: an environment variable, a
// redirected standard output, or two runs compared. Each test makes its own folder, so a file
// written by one run does not decide the outcome of another test.
const std::string kFormat =
    "@ 3,5 SAY 'Name'\r\n"
    "@ 3,20 GET CUSTOMER->NAME PICTURE '@!'\r\n"
    "@ 4,5 SAY 'City'\r\n"
    "@ 4,20 GET CUSTOMER->CITY\r\n"
    "@ 5,5 SAY 'Amount'\r\n"
    "@ 5,20 GET CUSTOMER->AMOUNT PICTURE '99999.99'\r\n"
    "@ 6,5 SAY 'Joined'\r\n"
    "@ 6,20 GET CUSTOMER->JOINED\r\n";

// Returns the bytes rather than writing a file, so rows can store the same table under other names
// (second.dbf, -odd.dbf, a name of 120 letters) or cut it short. Its first 40 bytes are the
// 32-byte dBase header and 8 bytes of the first 32-byte field descriptor, which is why that row
// expects the file to end inside its descriptors.
std::string customer_dbf() {
    DbfLayout layout;
    // One field for each of the types C, N, D, L and M, with C used twice. JOINED is the one date
    // field, so the rows about the default date look for MJOINED. The names are also those that
    // kFormat refers to, apart from ACTIVE and NOTES, which the format leaves out.
    layout.fields = {{"NAME", 'C', 20}, {"CITY", 'C', 15}, {"AMOUNT", 'N', 8, 2},
                   {"JOINED", 'D', 8},  {"ACTIVE", 'L', 1}, {"NOTES", 'M', 10}};
    return dbf_bytes(layout);
}

// A folder with customer.dbf and customer.fmt in lower case, as a Linux user keeps them.
std::string customer_folder() {
    std::string dir = temp_dir();
    // The rows pass "customer" and expect CUSTOMER.PRG, so with this lower-case name even the
    // plain rows depend on the data file being found whatever its case.
    write_temp_file(dir, "customer.dbf", customer_dbf());
    // Written exactly as kFormat holds it, because two tests later compare the file with kFormat
    // to show that a refused run left it alone.
    write_temp_file(dir, "customer.fmt", kFormat);
    return dir;
}

// Lists the entries directly inside dir whose names begin with ".scriblet-"; subfolders are not
// searched. A folder that cannot be opened gives an empty list, just as one without such entries
// does.
std::vector<std::string> temporaries_left(const std::string& dir) {
    std::vector<std::string> left;
    DIR* listing = opendir(dir.c_str());
    if (listing == nullptr) return left;
    // The entry belongs to the directory stream and may be overwritten by the next readdir, so its
    // name is copied into a string at once. Calling rfind with position 0 can match at the very
    // start only, which makes it a test for a prefix.
    while (const dirent* entry = readdir(listing))
        if (std::string(entry->d_name).rfind(".scriblet-", 0) == 0) left.push_back(entry->d_name);
    closedir(listing);
    return left;
}

// One run and what it must leave behind. The rows fill this struct by position, so a field added
// or moved here means changing the rows too.
struct CommandCase {
    // Doubles as the source of the test's name, so two rows may not have descriptions that differ
    // in punctuation or blanks alone.
    const char* what;
    // The arguments after the program's name. They go to execv without a shell in between, so
    // blanks, quotes and raw bytes such as \xff arrive exactly as written here.
    std::vector<std::string> args;
    // Runs before the program does, so it can add files, delete customer.fmt or put an old output
    // file in place. An ASSERT that fails inside it leaves the setup function alone; the test body
    // then carries on with the run.
    std::function<void(const std::string& dir)> setup;  // on top of customer_folder()
    // In these rows 0 means success, even with a warning; 1 means a file could not be used, read
    // or written; 2 means the arguments were refused. A run ended by a signal is reported as -1
    // and so matches no row.
    int status;
    // An empty text is a check too: unless err_starts is set, standard error must then hold
    // nothing, so an unexpected warning fails the row.
    std::string err;        // standard error exactly, or its start when err_starts is set
    // For messages whose ending the row leaves open, such as the reason why a file in nodir could
    // not be created.
    bool err_starts;
    // A name is taken relative to the run's folder and its case matters. When this is empty, no
    // file is looked for and holds is not consulted, but standard output must still be empty.
    std::string file;       // a file that must exist afterwards ("-": standard output)
    // Each text is searched for on its own, so their order in the file is not checked. Line ends
    // are part of the text: procedure files need \r\n, while the structure listing uses \n.
    std::vector<std::string> holds;  // texts that file holds
    // Also compared with case. The row that replaces customer.prg lists CUSTOMER.PRG here, to show
    // that no second file appeared beside the old one. The row for "-o -" lists "-", which would
    // exist if the dash had been taken for a file name.
    std::vector<std::string> absent; // files that must not exist afterwards
};

// GoogleTest finds this function through the argument's type, so it must stay in the same
// namespace as CommandCase. Without it, a failure would print the struct as raw bytes instead of
// its description.
void PrintTo(const CommandCase& c, std::ostream* os) { *os << c.what; }

// For rows that need no setup. The test calls setup without checking it, and calling an empty
// std::function throws, so the column has to hold something callable.
void nothing(const std::string&) {}

const std::string kUsageHint = "Try 'scriblet-gen --help' for more information.\n";

// Builds the whole standard error of a refused command line. For example, usage("no DATAFILE
// given") is "scriblet-gen: no DATAFILE given", a line end, then the hint line. Failures over
// files have no hint, so their rows write the message out in full.
std::string usage(const std::string& text) { return "scriblet-gen: " + text + "\n" + kUsageHint; }

// The rows copy kFormat and kUsageHint, so both must be initialised before the first call. They
// stand above in the same file, which settles that order.
const std::vector<CommandCase>& command_cases() {
    // Built once, on the first call, and kept until the program ends, so the returned reference
    // stays valid.
    static const std::vector<CommandCase> cases = {
        {"defaults: CUSTOMER.PRG from customer.dbf and customer.fmt",
         {"customer"}, nothing, 0, "", false, "CUSTOMER.PRG",
         {"PROCEDURE ADDREC\r\n", "@ 3,20 GET MNAME PICTURE '@!'\r\n",
          "STORE DATE() TO MJOINED\r\n", "PROCEDURE DISPDAT\r\n"},
         {}},
        {"the extension is not added twice", {"customer.DBF"}, nothing, 0, "", false,
         "CUSTOMER.PRG", {"PROCEDURE ADDREC\r\n"}, {"CUSTOMER.DBF.PRG"}},
        {"-o names the file as given, case and all", {"-o", "out.prg", "customer"}, nothing, 0, "",
         false, "out.prg", {"PROCEDURE ADDREC\r\n"}, {"CUSTOMER.PRG", "OUT.PRG"}},
        {"--output= with a directory and a blank",
         {"--output=sub/my Cust.prg", "customer"},
         [](const std::string& dir) { ASSERT_EQ(mkdir((dir + "/sub").c_str(), 0755), 0); }, 0, "",
         false, "sub/my Cust.prg", {"PROCEDURE ADDREC\r\n"}, {"CUSTOMER.PRG"}},
        {"-o - writes to standard output", {"-o", "-", "customer"}, nothing, 0, "", false, "-",
         {"PROCEDURE ADDREC\r\n", "@ 4,20 GET MCITY\r\n"}, {"CUSTOMER.PRG", "-"}},
        {"-v in capitals", {"-v", "x", "customer"}, nothing, 0, "", false, "CUSTOMER.PRG",
         {"@ 3,20 GET XNAME PICTURE '@!'\r\n", "STORE NAME TO XNAME\r\n"}, {}},
        {"--variable-prefix= of four", {"--variable-prefix=ab_c", "customer"}, nothing, 0, "",
         false, "CUSTOMER.PRG", {"REPLACE NAME WITH AB_CNAME"}, {}},
        {"-p prefixes every procedure", {"-p", "cu", "customer"}, nothing, 0, "", false,
         "CUSTOMER.PRG", {"PROCEDURE CUADDREC\r\n", "DO CUDISPSCRN\r\n", "PROCEDURE CUDISPDAT\r\n"},
         {}},
        {"-d goes into BLANK", {"-d", "ctod(\"01/01/90\")", "customer"}, nothing, 0, "", false,
         "CUSTOMER.PRG", {"STORE CTOD(\"01/01/90\") TO MJOINED\r\n"}, {}},
        {"-f reads another format file", {"-f", "other.fmt", "customer"},
         [](const std::string& dir) { write_temp_file(dir, "other.fmt", "@ 9,9 GET CUSTOMER->CITY\n"); },
         0, "", false, "CUSTOMER.PRG", {"PROCEDURE EDITDATA\r\n**\r\n** EDIT BUFFER\r\n**\r\n@ 9,9 GET MCITY\r\nREAD\r\n"},
         {}},
        {"an existing file without --force is kept", {"customer"},
         [](const std::string& dir) { write_temp_file(dir, "CUSTOMER.PRG", "old"); }, 1,
         "scriblet-gen: CUSTOMER.PRG: Output file already exists (--force replaces it)\n", false,
         "CUSTOMER.PRG", {"old"}, {}},
        {"an existing file found ignoring case is kept too, and named as found", {"customer"},
         [](const std::string& dir) { write_temp_file(dir, "customer.prg", "old"); }, 1,
         "scriblet-gen: customer.prg: Output file already exists (--force replaces it)\n", false,
         "customer.prg", {"old"}, {"CUSTOMER.PRG"}},
        {"--force replaces it under its own name", {"--force", "customer"},
         [](const std::string& dir) { write_temp_file(dir, "customer.prg", std::string(100000, 'x')); },
         0, "", false, "customer.prg", {"PROCEDURE ADDREC\r\n"}, {"CUSTOMER.PRG"}},
        {"a missing format file is a warning and the file is written", {"customer"},
         [](const std::string& dir) { unlink((dir + "/customer.fmt").c_str()); }, 0,
         "scriblet-gen: warning: FORMAT FILE CUSTOMER.FMT NOT FOUND\n", false, "CUSTOMER.PRG",
         {"** EDIT BUFFER\r\n**\r\nREAD\r\nRETURN\r\n", "CLEAR\r\nRETURN\r\n"}, {}},
        {"--quiet silences the missing format file", {"--quiet", "customer"},
         [](const std::string& dir) { unlink((dir + "/customer.fmt").c_str()); }, 0, "", false,
         "CUSTOMER.PRG", {"PROCEDURE ADDREC\r\n"}, {}},
        {"--no-format leaves the format procedures empty though the file is there",
         {"--no-format", "customer"}, nothing, 0, "", false, "CUSTOMER.PRG",
         {"** EDIT BUFFER\r\n**\r\nREAD\r\nRETURN\r\n", "CLEAR\r\nRETURN\r\n",
          "** DISPLAY DATA IN RECORD\r\n**\r\nRETURN\r\n"},
         {}},
        {"--no-format without a format file warns of none", {"customer", "--no-format"},
         [](const std::string& dir) { unlink((dir + "/customer.fmt").c_str()); }, 0, "", false,
         "CUSTOMER.PRG", {"** EDIT BUFFER\r\n**\r\nREAD\r\nRETURN\r\n"}, {}},
        {"a data file name far over 63 characters",
         {std::string(120, 'l') + ".dbf"},
         [](const std::string& dir) { write_temp_file(dir, std::string(120, 'l') + ".dbf", customer_dbf()); },
         0, "scriblet-gen: warning: FORMAT FILE " + std::string(120, 'L') + ".FMT NOT FOUND\n",
         false, std::string(120, 'L') + ".PRG", {"PROCEDURE ADDREC\r\n"}, {}},
        {"-- ends the options", {"--", "-odd"},
         [](const std::string& dir) { write_temp_file(dir, "-odd.dbf", customer_dbf()); }, 0,
         "scriblet-gen: warning: FORMAT FILE -ODD.FMT NOT FOUND\n", false, "-ODD.PRG", {}, {}},

        // Settings refused as their dialogs refuse them.
        {"a hyphen in the variable prefix", {"-v", "x-", "customer"}, nothing, 2,
         usage("--variable-prefix: \"X-\" holds \"-\", which is not allowed there"), false, "", {},
         {"CUSTOMER.PRG"}},
        {"a variable prefix of five", {"-v", "abcde", "customer"}, nothing, 2,
         usage("--variable-prefix: \"ABCDE\" is longer than 4 characters"), false, "", {},
         {"CUSTOMER.PRG"}},
        {"a blank in the procedure prefix", {"-p", "a b", "customer"}, nothing, 2,
         usage("--procedure-prefix: \"A B\" holds \" \", which is not allowed there"), false, "", {},
         {"CUSTOMER.PRG"}},
        {"a full stop in the procedure prefix", {"--procedure-prefix", "a.b", "customer"}, nothing,
         2, usage("--procedure-prefix: \"A.B\" holds \".\", which is not allowed there"), false, "",
         {}, {"CUSTOMER.PRG"}},
        {"an apostrophe in the default date", {"-d", "ctod('01/01/90')", "customer"}, nothing, 2,
         usage("--default-date: \"CTOD('01/01/90')\" holds \"'\", which is not allowed there"),
         false, "", {}, {"CUSTOMER.PRG"}},
        {"an empty default date", {"-d", "", "customer"}, nothing, 2,
         usage("--default-date: \"\" stores nothing in the date variables, so the procedure file "
               "could not compile"),
         false, "", {}, {"CUSTOMER.PRG"}},
        {"a blank default date, even with --check", {"--check", "--default-date=  ", "customer"}, nothing, 2,
         usage("--default-date: \"  \" stores nothing in the date variables, so the procedure file "
               "could not compile"),
         false, "", {}, {"CUSTOMER.PRG"}},
        {"an empty output file name", {"-o", "", "customer"}, nothing, 2,
         usage("--output: the file name is empty"), false, "", {}, {"CUSTOMER.PRG"}},
        {"an empty --output=", {"--output=", "customer"}, nothing, 2,
         usage("--output: the file name is empty"), false, "", {}, {"CUSTOMER.PRG"}},
        {"an empty format file name", {"-f", "", "customer"}, nothing, 2,
         usage("--format: the file name is empty"), false, "", {}, {"CUSTOMER.PRG"}},
        {"a default date of 26", {"-d", std::string(26, 'd'), "customer"}, nothing, 2,
         usage("--default-date: \"" + std::string(26, 'D') + "\" is longer than 25 characters"),
         false, "", {}, {"CUSTOMER.PRG"}},
        {"a control code in a prefix", {"-v", "a\tb", "customer"}, nothing, 2,
         "scriblet-gen: --variable-prefix: \"A", true, "", {}, {"CUSTOMER.PRG"}},
        // No dBase name holds a letter above 127, though code page 437 has it.
        {"a letter above 127 in the variable prefix", {"-v", "\xC3\xBC", "customer"}, nothing, 2,
         usage("--variable-prefix: \"\xC3\xBC\" holds \"\xC3\xBC\", which is not allowed there"),
         false, "", {}, {"CUSTOMER.PRG"}},
        {"a letter above 127 in the procedure prefix", {"-p", "a\xC3\xA9", "customer"}, nothing, 2,
         usage("--procedure-prefix: \"A\xC3\xA9\" holds \"\xC3\xA9\", which is not allowed there"),
         false, "", {}, {"CUSTOMER.PRG"}},
        {"a character code page 437 lacks", {"-v", "\xE2\x82\xAC", "customer"}, nothing, 2,
         usage("--variable-prefix: \"\xE2\x82\xAC\" holds a character that code page 437 lacks"),
         false, "", {}, {"CUSTOMER.PRG"}},

        // Usage errors.
        {"an unknown long option", {"--bogus", "customer"}, nothing, 2,
         usage("unknown option '--bogus'"), false, "", {}, {"CUSTOMER.PRG"}},
        {"an unknown short option", {"-x", "customer"}, nothing, 2, usage("unknown option '-x'"),
         false, "", {}, {"CUSTOMER.PRG"}},
        // Bytes that are no UTF-8, and control codes, are shown by their codes; a UTF-8
        // character as it is, whole.
        {"an unknown option of a raw byte", {"-\xff", "customer"}, nothing, 2,
         usage("unknown option '-\\xFF'"), false, "", {}, {"CUSTOMER.PRG"}},
        {"an unknown short option in UTF-8", {"-\xc3\xbc", "customer"}, nothing, 2,
         usage("unknown option '-\xc3\xbc'"), false, "", {}, {"CUSTOMER.PRG"}},
        {"an unknown long option with an escape", {"--a\x1b[2Jb", "customer"}, nothing, 2,
         usage("unknown option '--a\\x1B[2Jb'"), false, "", {}, {"CUSTOMER.PRG"}},
        {"a second data file of raw bytes", {"customer", "o\xffther\x7f"}, nothing, 1,
         "scriblet-gen: error accessing o\\xFFther\\x7F: the name cannot be used\n", false,
         "CUSTOMER.PRG", {"PROCEDURE ADDREC\r\n"}, {}},
        {"a data file name that is no UTF-8", {"bad\xff"}, nothing, 1,
         "scriblet-gen: error accessing bad\\xFF: the name cannot be used\n", false, "", {}, {}},
        {"a data file name with a control code", {"n\x1bpe"}, nothing, 1,
         "scriblet-gen: error accessing N\\x1BPE.DBF: No such file or directory\n", false, "", {}, {}},
        {"no DATAFILE", {"-v", "x"}, nothing, 2, usage("no DATAFILE given"), false, "", {}, {}},
        {"an empty DATAFILE", {""}, nothing, 2, usage("no DATAFILE given"), false, "", {},
         {".PRG"}},
        {"an option without its value", {"customer", "-o"}, nothing, 2,
         usage("option '-o' needs a value"), false, "", {}, {"CUSTOMER.PRG"}},
        {"a value for a flag", {"--force=yes", "customer"}, nothing, 2,
         usage("option '--force' takes no value"), false, "", {}, {"CUSTOMER.PRG"}},
        {"two modes", {"--structure", "--check", "customer"}, nothing, 2,
         usage("--structure and --check cannot be combined"), false, "", {}, {}},
        {"--no-format with a format file", {"--no-format", "-f", "other.fmt", "customer"}, nothing,
         2, usage("--no-format and --format cannot be combined"), false, "", {}, {"CUSTOMER.PRG"}},
        {"--format= with --no-format after it", {"--format=other.fmt", "customer", "--no-format"},
         nothing, 2, usage("--no-format and --format cannot be combined"), false, "", {},
         {"CUSTOMER.PRG"}},

        // Abbreviations and short options, as GNU tools take them: a long option by any
        // start that names it alone, its value after "=" or as the next argument.
        {"--out=- abbreviates --output", {"--out=-", "customer"}, nothing, 0, "", false, "-",
         {"PROCEDURE ADDREC\r\n"}, {"CUSTOMER.PRG"}},
        {"--stru abbreviates --structure", {"--stru", "customer"}, nothing, 0, "", false, "-",
         {"Structure for database: CUSTOMER.DBF\n"}, {"CUSTOMER.PRG"}},
        {"--var with its value as the next argument", {"--var", "x", "customer"}, nothing, 0, "",
         false, "CUSTOMER.PRG", {"STORE NAME TO XNAME\r\n"}, {}},
        {"-q is --quiet", {"-q", "customer"},
         [](const std::string& dir) { unlink((dir + "/customer.fmt").c_str()); }, 0, "", false,
         "CUSTOMER.PRG", {"PROCEDURE ADDREC\r\n"}, {}},
        {"grouped short flags and a value", {"-qso", "-", "customer", "--no"}, nothing, 0, "", false,
         "-", {"Structure for database: CUSTOMER.DBF\n"}, {"CUSTOMER.PRG"}},
        {"an ambiguous abbreviation", {"--fo", "customer"}, nothing, 2,
         usage("option '--fo' is ambiguous; possibilities: '--format' '--force'"), false, "", {},
         {"CUSTOMER.PRG"}},
        {"an abbreviation without its value", {"customer", "--out"}, nothing, 2,
         usage("option '--output' needs a value"), false, "", {}, {"CUSTOMER.PRG"}},
        {"an abbreviated flag given a value", {"--forc=yes", "customer"}, nothing, 2,
         usage("option '--force' takes no value"), false, "", {}, {"CUSTOMER.PRG"}},
        {"an unknown letter after good ones", {"-sx", "customer"}, nothing, 2,
         usage("unknown option '-x'"), false, "", {}, {}},
        {"an option of no name", {"--=x", "customer"}, nothing, 2, usage("unknown option '--'"),
         false, "", {}, {"CUSTOMER.PRG"}},
        {"a value check under an abbreviation names the option whole", {"--pro", "a b", "customer"},
         nothing, 2, usage("--procedure-prefix: \"A B\" holds \" \", which is not allowed there"),
         false, "", {}, {"CUSTOMER.PRG"}},

        // Files that cannot be read or written.
        {"a missing data file", {"nope"}, nothing, 1,
         "scriblet-gen: error accessing NOPE.DBF: No such file or directory\n", false, "", {},
         {"NOPE.PRG"}},
        {"a rejected header", {"bad"},
         [](const std::string& dir) {
             DbfLayout layout;
             // The expected message quotes this byte as 0x02, so the two must change together.
             layout.version = 0x02;
             layout.fields = {{"NAME", 'C', 10}};
             write_temp_file(dir, "bad.dbf", dbf_bytes(layout));
         },
         1, "scriblet-gen: bad.dbf is not a dbase III data file (first byte 0x02: a dBase II or FoxBASE table)\n",
         false, "", {}, {"BAD.PRG"}},
        {"a refused table is named by its path as found, folder and all", {"DATA/SEVEN"},
         [](const std::string& dir) {
             DbfLayout layout;
             // The refusal is about this first byte, so the row sets no fields of its own.
             layout.version = 0x04;
             // The folder must exist before the table is written into it. It is lower case while
             // the argument is DATA/SEVEN, so the folder's name has to be matched ignoring case as
             // well as the file's.
             ASSERT_EQ(mkdir((dir + "/data").c_str(), 0755), 0);
             write_temp_file(dir + "/data", "seven.dbf", dbf_bytes(layout));
         },
         1, "scriblet-gen: data/seven.dbf is not a dbase III data file (first byte 0x04: a dBase 7 table)\n",
         false, "", {}, {"data/SEVEN.PRG"}},
        {"a file that ends inside its header", {"short"},
         [](const std::string& dir) { write_temp_file(dir, "short.dbf", customer_dbf().substr(0, 40)); },
         1, "scriblet-gen: short.dbf is not a dbase III data file (the file ends inside its field descriptors)\n",
         false, "", {}, {"SHORT.PRG"}},
        {"the output may not be the data file", {"--force", "-o", "customer.dbf", "customer"},
         nothing, 1, "scriblet-gen: customer.dbf: Output file is the data file\n", false,
         "customer.dbf", {std::string(1, '\x03')}, {}},
        {"the output may not be the format file", {"--force", "-o", "CUSTOMER.FMT", "customer"},
         nothing, 1, "scriblet-gen: customer.fmt: Output file is the format file\n", false,
         "customer.fmt", {kFormat}, {}},
        {"a directory that does not exist", {"-o", "nodir/x.prg", "customer"}, nothing, 1,
         "scriblet-gen: nodir/x.prg: Unable to create output file", true, "", {}, {"nodir"}},

        {"--help", {"--help"}, nothing, 0, "", false, "-",
         {"Usage: scriblet-gen [options] DATAFILE...\n", "--variable-prefix", "--check", "--quiet",
          "--no-format"},
         {}},
        {"--version", {"--version"}, nothing, 0, "", false, "-", {"scriblet-gen " SCRIBLET_VERSION "\n"}, {}},
    };
    return cases;
}

// Empty, because what a test needs comes from its row through GetParam() and from the folder it
// makes itself.
class CommandLine : public testing::TestWithParam<CommandCase> {};

// Checks one row. The comparisons are EXPECTs, so a wrong status does not hide the messages and
// files that explain it; the one ASSERT guards the reading of the expected file.
TEST_P(CommandLine, StatusMessagesAndFiles) {
    const CommandCase& c = GetParam();
    std::string dir = customer_folder();
    // Must come between making the folder and running the program, since setups change files that
    // customer_folder() has just written.
    c.setup(dir);
    GenResult result = run_gen(c.args, dir);

    EXPECT_EQ(result.status, c.status);
    if (c.err_starts) {
        // Taking substr from 0 is valid even when standard error is shorter than the expected
        // start; the texts then simply differ. The whole of standard error is printed on failure,
        // as the comparison shows just its beginning.
        EXPECT_EQ(result.err.substr(0, c.err.size()), c.err) << result.err;
    } else {
        EXPECT_EQ(result.err, c.err);
    }
    if (c.file == "-") {
        for (const std::string& text : c.holds)
            EXPECT_NE(result.out.find(text), std::string::npos) << "stdout lacks " << text;
    } else {
        // Holds for failing runs as well: a refusal or a warning has to go to standard error, not
        // here.
        EXPECT_EQ(result.out, "");
        if (!c.file.empty()) {
            // Stops the test here, since searching a file that is not there would add a misleading
            // failure for each text in holds.
            ASSERT_TRUE(file_exists(dir + "/" + c.file)) << c.file;
            std::string content = read_file(dir + "/" + c.file);
            for (const std::string& text : c.holds)
                EXPECT_NE(content.find(text), std::string::npos) << c.file << " lacks " << text;
        }
    }
    for (const std::string& name : c.absent)
        EXPECT_FALSE(file_exists(dir + "/" + name)) << name << " was made";
    // Checked after failed runs as well as successful ones, so a run that gives up part of the way
    // may not leave a temporary file in the folder either.
    EXPECT_EQ(temporaries_left(dir), std::vector<std::string>());
}

// GoogleTest wants names that are unique and made of letters, digits and underscores.
// case_test_name drops other characters and starts a new capital after them: "-o - writes to
// standard output" becomes OWritesToStandardOutput.
std::string case_name(const testing::TestParamInfo<CommandCase>& info) {
    return case_test_name(info.param.what);
}

// Without this line the rows would not run. The tests appear as
// Table/CommandLine.StatusMessagesAndFiles/ followed by the row's name, which is what a test
// filter has to match.
INSTANTIATE_TEST_SUITE_P(Table, CommandLine, testing::ValuesIn(command_cases()), case_name);

// Options after a data file are still options, and data files keep their order, even
// where the environment asks for POSIX's order (options first, the rest operands).
TEST(CommandLineOrder, OptionsAfterDataFilesWhateverPosixlyCorrectSays) {
    std::string dir = customer_folder();
    write_temp_file(dir, "second.dbf", customer_dbf());
    // Set in the test's own process, because run_gen() forks and execv passes the environment on
    // to the program.
    setenv("POSIXLY_CORRECT", "1", 1);
    // The options stand on both sides of the second data file. Were parsing to stop at "customer",
    // "-s" would be taken for a data file and no structure would be listed.
    GenResult result = run_gen({"customer", "-s", "second", "--quiet"}, dir);
    // Removed as soon as the run is over, so that later tests in this process do not inherit it.
    // run_gen() has waited for the child by then.
    unsetenv("POSIXLY_CORRECT");
    EXPECT_EQ(result.status, 0) << result.err;
    std::size_t first = result.out.find("Structure for database: CUSTOMER.DBF\n");
    std::size_t second = result.out.find("Structure for database: SECOND.DBF\n");
    // Both positions must be real before they are compared: npos is the largest size_t, so a
    // listing without SECOND.DBF would otherwise pass as coming after the first.
    ASSERT_NE(first, std::string::npos) << result.out;
    ASSERT_NE(second, std::string::npos) << result.out;
    EXPECT_LT(first, second);
}

TEST(CommandLineOutput, StandardOutputIsNeverTheDataFile) {
    std::string dir = customer_folder();
    // Read before the run, to be compared with the bytes on disk afterwards.
    std::string before = read_file(dir + "/customer.dbf");
    // The last argument makes the data file itself the program's standard output. run_gen() opens
    // it for appending and does not truncate it, so starting the run changes nothing and a
    // difference would come from the program's own writing.
    GenResult result = run_gen({"-o", "-", "customer"}, dir, dir + "/customer.dbf");
    // Status 2 here, whereas naming the data file with -o gives 1 in the table above.
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err, "scriblet-gen: standard output: Output file is the data file\n");
    EXPECT_EQ(read_file(dir + "/customer.dbf"), before);
}

TEST(CommandLineOutput, StandardOutputIsNeverTheFormatFile) {
    std::string dir = customer_folder();
    // Here standard output is the format file, again opened for appending. The run has to notice
    // that both are the same file although no file name is given for the output.
    GenResult result = run_gen({"-o", "-", "customer"}, dir, dir + "/customer.fmt");
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err, "scriblet-gen: standard output: Output file is the format file\n");
    EXPECT_EQ(read_file(dir + "/customer.fmt"), kFormat);
}

TEST(CommandLineOutput, AFullStandardOutputIsAFailure) {
    // Linux offers this device, where a write fails as if the disk were full. Other systems may
    // not have it, so the test is skipped there.
    if (!file_exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
    std::string dir = customer_folder();
    GenResult result = run_gen({"-o", "-", "customer"}, dir, "/dev/full");
    EXPECT_EQ(result.status, 1);
    // Matches the start of standard error alone, leaving the system's reason after it open. The
    // folder has its format file, so no warning about that comes ahead of the failure.
    EXPECT_EQ(result.err.rfind("scriblet-gen: standard output: Unable to write output file", 0), 0u)
        << result.err;
}

TEST(CommandLineOutput, StandardOutputHoldsExactlyTheFile) {
    std::string dir = customer_folder();
    GenResult to_stdout = run_gen({"-o", "-", "-p", "cu", "customer"}, dir);
    // Runs without --force in the same folder, so it would be refused with status 1 if the run
    // before it had left a CUSTOMER.PRG. Both runs get the same prefix, as the texts could not
    // match otherwise.
    GenResult to_file = run_gen({"-p", "cu", "customer"}, dir);
    ASSERT_EQ(to_stdout.status, 0);
    ASSERT_EQ(to_file.status, 0);
    // Compares the two whole, line ends included, so a \r\n turned into \n on the way to standard
    // output would fail here.
    EXPECT_EQ(to_stdout.out, read_file(dir + "/CUSTOMER.PRG"));
}

}  // namespace
