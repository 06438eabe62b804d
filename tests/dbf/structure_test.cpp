// The structure listing's lines.
#include <gtest/gtest.h>

#include <string>

#include "customer_table.h"
#include "dbf/structure.h"

// Number is right-aligned in three places and the name is padded to eleven, so the
// eleven-character name of field 256 still leaves one space before the type. Width is
// right-aligned in three places, then eight blanks follow, and the decimals of an N field come
// after them unpadded. Other types end with those blanks, whatever decimals they store: JOINED
// holds 4 and shows none. A zero on an N field is printed, as COUNT shows. The %s%n%d name must
// come out as plain text, never act as a format.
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

// Only the month is padded, to two places. A year byte below 100 prints as it stands, so 0 gives
// "0", while 121 gives 1900 + 121 = 2021. Values that are no date, such as 255/255, are printed
// and not refused.
TEST(StructureLines, DateShowsAYearByteFrom100On1900Later) {
    struct Case {
        unsigned char year, month, day;
        const char* line;
    };
    const Case cases[] = {
        {91, 7, 3, "Date of last update   :  7/3/91"},
        {0, 1, 1, "Date of last update   :  1/1/0"},
        {99, 12, 31, "Date of last update   : 12/31/99"},
        {100, 1, 1, "Date of last update   :  1/1/2000"},
        {121, 6, 30, "Date of last update   :  6/30/2021"},
        {255, 255, 255, "Date of last update   : 255/255/2155"},
    };
    for (const Case& c : cases) {
        DbfHeader header;
        header.update_year = c.year;
        header.update_month = c.month;
        header.update_day = c.day;
        // The byte is widened to unsigned because a stream would print an unsigned char as a
        // character.
        EXPECT_EQ(structure_date_line(header), c.line) << "year byte " << unsigned{c.year};
    }
}

TEST(StructureLines, HeaderLines) {
    EXPECT_EQ(structure_count_line(0), "Number of data records: 0");
    EXPECT_EQ(structure_count_line(65536), "Number of data records: 65536");
    // The largest 32-bit count; formatted as signed it would show as -1.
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
    // Expected rows come from structure_field_row itself, so this loop checks numbering from 1,
    // order and line ends, not the columns.
    for (int i = 0; i < 14; ++i)
        expected += structure_field_row(i + 1, run->field_table.fields[i]) + "\n";
    EXPECT_EQ(listing, expected);
    // A literal last row keeps the check from resting on that function alone.
    EXPECT_NE(listing.find(" 14    REGION      Character     4        \n"), std::string::npos);
}
