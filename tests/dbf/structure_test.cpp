// The structure listing's lines.
#include <gtest/gtest.h>

#include <string>

#include "customer_table.h"
#include "dbf/structure.h"

TEST(StructureLines, FieldRowColumns) {
    struct Case {
        int number;
        FieldDescriptor field;
        const char* row;
    };
    const Case cases[] = {
        {1, descriptor("NAME", 'C', 20), "  1    NAME        Character    20        "},
        {2, descriptor("BALANCE", 'N', 10, 2), "  2    BALANCE     Numeric      10        2"},
        {3, descriptor("COUNT", 'N', 5, 0), "  3    COUNT       Numeric       5        0"},
        {4, descriptor("JOINED", 'D', 8, 4), "  4    JOINED      Date          8        "},
        {5, descriptor("ACTIVE", 'L', 1, 1), "  5    ACTIVE      Logical       1        "},
        {6, descriptor("NOTES", 'M', 10, 2), "  6    NOTES       Memo         10        "},
        // No label: the width follows the name column, and only N shows decimals.
        {7, descriptor("LOWER", 'c', 7, 3), "  7    LOWER         7        "},
        {8, descriptor("ODD", '?', 254, 9), "  8    ODD         254        "},
        {9, descriptor("N", 'n', 9, 2), "  9    N             9        "},
        {10, descriptor("BLANK", ' ', 3), " 10    BLANK         3        "},
        {256, descriptor("ABCDEFGHIJK", 'N', 255, 255),
         "256    ABCDEFGHIJK Numeric     255        255"},
        {12, descriptor("%s%n%d", 'C', 0, 5), " 12    %s%n%d      Character     0        "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        EXPECT_EQ(structure_field_row(c.number, c.field), c.row);
    }
}

TEST(StructureLines, HeaderLines) {
    DbfHeader header;
    header.update_year = 91;
    header.update_month = 7;
    header.update_day = 3;
    EXPECT_EQ(structure_date_line(header), "Date of last update   :  7/3/91");
    header.update_year = 119;
    header.update_month = 12;
    header.update_day = 31;
    EXPECT_EQ(structure_date_line(header), "Date of last update   : 12/31/119");
    header = DbfHeader{};
    header.update_year = 255;
    header.update_month = 255;
    header.update_day = 255;
    EXPECT_EQ(structure_date_line(header), "Date of last update   : 255/255/255");

    EXPECT_EQ(structure_count_line(0), "Number of data records: 0");
    EXPECT_EQ(structure_count_line(65536), "Number of data records: 65536");
    EXPECT_EQ(structure_count_line(4294967295u), "Number of data records: 4294967295");

    EXPECT_EQ(structure_name_line("%s%n.DBF"), "Structure for database: %s%n.DBF");
    EXPECT_EQ(structure_heading_line(), "Field  Field Name  Type       Width    Dec");
}

TEST(StructureLines, ListingHoldsTheWholeNameAndEveryField) {
    auto run = customer_run(14);
    std::string name = "SOME\\LONG\\DIRECTORY\\CUSTOMER.DBF";
    std::string listing = structure_listing(name, run->header, run->field_table);
    std::string expected = "Structure for database: " + name + "\n" +
                           "Number of data records: 123456\n" +
                           "Date of last update   :  7/3/91\n" +
                           "Field  Field Name  Type       Width    Dec\n";
    for (int i = 0; i < 14; ++i)
        expected += structure_field_row(i + 1, run->field_table.fields[i]) + "\n";
    EXPECT_EQ(listing, expected);
    EXPECT_NE(listing.find(" 14    REGION      Character     4        \n"), std::string::npos);
}
