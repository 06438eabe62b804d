// Tables made by Harbour itself with dbCreate(), under DBFCDX (a FoxPro table, first
// byte 0xF5, its memos in a .fpt) and DBFNTX (a dBase III one with a .dbt): generated
// from by scriblet-gen, with and without a format file and --mend, and each file run by
// the xBase check under the same driver. Skipped where Harbour is absent.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "command_line_support.h"
#include "xbase_check.h"

namespace {

// A table of these fields under the driver named on its command line.
const char kMaker[] =
    "REQUEST DBFCDX, DBFNTX\n"
    "PROCEDURE Main( cTarget, cRdd )\n"
    "   dbCreate( cTarget, { { \"NAME\", \"C\", 20, 0 }, { \"AMOUNT\", \"N\", 10, 2 }, ;\n"
    "      { \"JOINED\", \"D\", 8, 0 }, { \"ACTIVE\", \"L\", 1, 0 }, { \"NOTES\", \"M\", 10, 0 } }, cRdd )\n"
    "   RETURN\n";

// Every field but the memo, which no dBase III GET edits.
const char kFormat[] =
    "@ 2,5 SAY 'Name'\r\n"
    "@ 2,20 GET CUST->NAME\r\n"
    "@ 3,5 SAY 'Amount'\r\n"
    "@ 3,20 GET CUST->AMOUNT PICTURE '9999999.99'\r\n"
    "@ 4,5 SAY 'Joined'\r\n"
    "@ 4,20 GET CUST->JOINED\r\n"
    "@ 5,5 SAY 'Active'\r\n"
    "@ 5,20 GET CUST->ACTIVE\r\n";

int run_in(const std::string& dir, const std::string& command) {
    return std::system(("cd '" + dir + "' && " + command + " > made.log 2>&1").c_str());
}

TEST(HarbourTables, MadeByDbCreateGeneratedFromAndChecked) {
    std::string why = xbase_check_unavailable();
    if (!why.empty()) GTEST_SKIP() << why;
    std::string tools = temp_dir();
    write_temp_file(tools, "maker.prg", kMaker);
    ASSERT_EQ(run_in(tools, "'" + harbour_bin() + "/hbmk2' -q0 -gtstd -omaker maker.prg"), 0)
        << read_file(tools + "/made.log");

    struct Driver {
        const char* rdd;
        unsigned char first_byte;
        const char* memo_file;  // as Harbour names it
    } drivers[] = {{"DBFCDX", 0xF5, "cust.fpt"}, {"DBFNTX", 0x83, "cust.dbt"}};
    struct Run {
        const char* what;
        std::vector<std::string> options;
        bool format;
    } runs[] = {
        {"without a format file", {"--no-format"}, false},
        {"with a format file", {}, true},
        {"mended, with a format file", {"--mend"}, true},
        {"mended, without a format file", {"--mend", "--no-format"}, false},
    };
    for (const Driver& driver : drivers) {
        SCOPED_TRACE(driver.rdd);
        std::string dir = temp_dir();
        ASSERT_EQ(run_in(dir, "'" + tools + "/maker' cust.dbf " + driver.rdd), 0) << read_file(dir + "/made.log");
        std::string table = read_file(dir + "/cust.dbf");
        ASSERT_FALSE(table.empty());
        EXPECT_EQ(static_cast<unsigned char>(table[0]), driver.first_byte);
        EXPECT_TRUE(file_exists(dir + "/" + driver.memo_file));
        write_temp_file(dir, "cust.fmt", kFormat);
        for (const Run& run : runs) {
            SCOPED_TRACE(run.what);
            std::vector<std::string> args = run.options;
            args.insert(args.end(), {"-p", "CU", "--force", "cust"});
            GenResult generated = run_gen(args, dir);
            ASSERT_EQ(generated.status, 0) << generated.err;
            EXPECT_EQ(generated.err, "");
            XbaseCheckInput input;
            input.dbf = dir + "/cust.dbf";
            input.fmt = run.format ? dir + "/cust.fmt" : "";
            input.prg = dir + "/CUST.PRG";
            input.procedure_prefix = "CU";
            input.extra = {"--rdd", driver.rdd};
            XbaseCheckResult result = run_xbase_check(input);
            EXPECT_EQ(result.status, 0) << result.output;
            RecordProperty(std::string(driver.rdd) + " " + run.what, result.summary);
        }
    }
}

}  // namespace
