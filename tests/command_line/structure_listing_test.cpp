// scriblet-gen --structure: the structure display's lines as one listing, without pages
// or prompts, the name line with the whole name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "command_line_support.h"

namespace {

// F1, F2, ... with types C N D L M in turn; numerics with 2 decimals.
DbfLayout table_of(int count) {
    DbfLayout layout;
    layout.record_count = 70000;  // more than 16 bits
    const char types[] = {'C', 'N', 'D', 'L', 'M'};
    for (int i = 0; i < count; ++i) {
        // The letter follows the index modulo 5, so F14 at index 13 is type L and F140 at index
        // 139 is type M.
        char type = types[i % 5];
        layout.fields.push_back({"F" + std::to_string(i + 1), type, type == 'N' ? 10u : 8u,
                               type == 'N' ? 2u : 0u});
    }
    return layout;
}

// Writes the table into the directory from temp_dir and runs there with the bare file name, so the
// expected texts need no path.
GenResult listing_of(const DbfLayout& layout, const std::string& file_name) {
    std::string dir = temp_dir();
    write_temp_file(dir, file_name, dbf_bytes(layout));
    return run_gen({"--structure", file_name}, dir);
}

const std::string kHeading = "Field  Field Name  Type       Width    Dec";

TEST(StructureListing, NoFields) {
    GenResult result = listing_of(table_of(0), "empty.dbf");
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "");
    // The whole output is compared, so one extra line fails the test. The month is padded to two
    // places and the day is not, hence the two blanks before 7/3/91.
    EXPECT_EQ(result.out,
              "Structure for database: EMPTY.DBF\n"
              "Number of data records: 70000\n"
              "Date of last update   :  7/3/91\n" +
                  kHeading + "\n");
}

TEST(StructureListing, FourteenFieldsInOneListing) {
    GenResult result = listing_of(table_of(14), "fourteen.dbf");
    EXPECT_EQ(result.status, 0);
    std::vector<std::string> lines = lines_of(result.out);
    // Four lines come before the fields: name, record count, date and heading. Field n is
    // therefore at index 3 + n, F14 at 17.
    ASSERT_EQ(lines.size(), 4u + 14u);
    EXPECT_EQ(lines[3], kHeading);
    // The columns: number 0-2, name 7-18, label 19-30, width 31-33, decimals from 42.
    EXPECT_EQ(lines[4], "  1    F1          Character     8        ");
    EXPECT_EQ(lines[5], "  2    F2          Numeric      10        2");
    EXPECT_EQ(lines[6], "  3    F3          Date          8        ");
    EXPECT_EQ(lines[7], "  4    F4          Logical       8        ");
    EXPECT_EQ(lines[8], "  5    F5          Memo          8        ");
    EXPECT_EQ(lines[16], " 13    F13         Date          8        ");
    EXPECT_EQ(lines[17], " 14    F14         Logical       8        ");
    EXPECT_EQ(result.out.find("Press any key"), std::string::npos);
}

TEST(StructureListing, HundredFortyFields) {
    GenResult result = listing_of(table_of(140), "wide.dbf");
    EXPECT_EQ(result.status, 0);
    std::vector<std::string> lines = lines_of(result.out);
    ASSERT_EQ(lines.size(), 4u + 140u);
    // Index 4 + 99 is F100, the first number to fill all three places of its column.
    EXPECT_EQ(lines[4 + 99], "100    F100        Memo          8        ");
    EXPECT_EQ(lines[4 + 139], "140    F140        Memo          8        ");
    EXPECT_EQ(result.out.find("Press any key"), std::string::npos);
}

TEST(StructureListing, WholeNameOddTypesAndControlCodes) {
    DbfLayout layout;
    layout.year = 5;
    layout.month = 12;
    layout.day = 31;
    layout.fields = {{"LOWER", 'c', 254}, {"N0", 'N', 5, 0}, {std::string("A\aB"), 'C', 1}};
    std::string name = "a_table_with_a_name_longer_than_twenty.dbf";
    GenResult result = listing_of(layout, name);
    EXPECT_EQ(result.status, 0);
    std::vector<std::string> lines = lines_of(result.out);
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[0], "Structure for database: A_TABLE_WITH_A_NAME_LONGER_THAN_TWENTY.DBF");
    // Year 5 prints as a single digit, with no leading zero.
    EXPECT_EQ(lines[2], "Date of last update   : 12/31/5");
    // No label for a lower-case letter: the width follows the name column directly.
    EXPECT_EQ(lines[4], "  1    LOWER       254        ");
    // A numeric field with 0 decimals prints the 0, while the other types here leave that column
    // blank.
    EXPECT_EQ(lines[5], "  2    N0          Numeric       5        0");
    // A bell in a name shows as its glyph and rings nothing.
    EXPECT_EQ(lines[6], "  3    A\xE2\x80\xA2" "B         Character     1        ");
}

TEST(StructureListing, RejectedFileListsNothing) {
    DbfLayout layout = table_of(3);
    // Only the first byte is changed, so it alone causes the refusal.
    layout.version = 0x8C;
    GenResult result = listing_of(layout, "other.dbf");
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "");
    // The message keeps the file name as given, while the listing's name line puts it in capitals.
    EXPECT_EQ(result.err,
              "scriblet-gen: other.dbf is not a dbase III data file (first byte 0x8C: a dBase 7 table)\n");
}

}  // namespace
