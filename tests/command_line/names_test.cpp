// scriblet-gen finds each part of a name as typed first, then as held in capitals, then
// ignoring case, for the data file and the names derived from it.
#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>

#include "command_line_support.h"

namespace {

std::string table_of(unsigned records) {
    DbfLayout layout;
    layout.record_count = records;
    layout.fields = {{"NAME", 'C', 20}};
    return dbf_bytes(layout);
}

std::string records_line(unsigned records) {
    return "Number of data records: " + std::to_string(records) + "\n";
}

TEST(TypedNames, TheFileNamedExactlyWinsOverAnotherSpelling) {
    std::string dir = temp_dir();
    write_temp_file(dir, "customer.dbf", table_of(3));
    write_temp_file(dir, "Customer.dbf", table_of(7));
    struct Case {
        const char* given;
        unsigned records;
    } cases[] = {
        {"customer.dbf", 3},
        {"customer", 3},
        {"Customer.dbf", 7},
        {"Customer", 7},
        // In capitals nothing is named exactly: the first in byte order.
        {"CUSTOMER", 7},
        {"cUSTOMER.dbf", 7},
    };
    for (const Case& c : cases) {
        GenResult result = run_gen({"--structure", c.given}, dir);
        EXPECT_EQ(result.status, 0) << c.given << ": " << result.err;
        EXPECT_NE(result.out.find(records_line(c.records)), std::string::npos) << c.given;
    }
}

TEST(TypedNames, ADirectoryAsTypedWinsOverAnEmptyOneInCapitals) {
    std::string dir = temp_dir();
    ASSERT_EQ(mkdir((dir + "/lower").c_str(), 0755), 0);
    ASSERT_EQ(mkdir((dir + "/LOWER").c_str(), 0755), 0);
    write_temp_file(dir, "lower/GOOD.DBF", table_of(5));
    write_temp_file(dir, "lower/good.fmt", "@ 3,20 GET GOOD->NAME\r\n");
    for (const char* given : {"lower/GOOD.DBF", "lower/good", "lower\\GOOD"}) {
        GenResult result = run_gen({"-s", given}, dir);
        EXPECT_EQ(result.status, 0) << given << ": " << result.err;
        EXPECT_NE(result.out.find(records_line(5)), std::string::npos) << given;
    }
    // As typed, LOWER is the empty one, and the lookup does not go back from it.
    GenResult capitals = run_gen({"-s", "LOWER/GOOD.DBF"}, dir);
    EXPECT_EQ(capitals.status, 1);
    EXPECT_EQ(capitals.err, "scriblet-gen: error accessing LOWER/GOOD.DBF: No such file or directory\n");

    // The derived names follow the spelling: the format file is found in lower/, and
    // the new procedure file is made there under the name as held.
    GenResult made = run_gen({"lower/good"}, dir);
    EXPECT_EQ(made.status, 0);
    EXPECT_EQ(made.err, "");
    EXPECT_TRUE(file_exists(dir + "/lower/GOOD.PRG"));
    EXPECT_FALSE(file_exists(dir + "/LOWER/GOOD.PRG"));
    std::string procedures = read_file(dir + "/lower/GOOD.PRG");
    EXPECT_NE(procedures.find("@ 3,20 GET MNAME"), std::string::npos);
}

}  // namespace
