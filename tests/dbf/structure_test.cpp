// The structure display in its window, and the lines it is made of.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "dbf/structure.h"
#include "golden.h"
#include "script_backend.h"
#include "ui/console.h"
#include "ui/keys.h"
#include "ui/window.h"

namespace {

FieldDescriptor descriptor(const std::string& name, char type, unsigned length,
                           unsigned decimals = 0) {
    FieldDescriptor field;
    std::memcpy(field.name, name.data(), name.size() < 11 ? name.size() : 11);
    field.type = type;
    field.length = static_cast<unsigned char>(length);
    field.decimals = static_cast<unsigned char>(decimals);
    return field;
}

// Twenty-six fields of a customer table, every type among them.
const std::vector<FieldDescriptor>& customer_fields() {
    static const std::vector<FieldDescriptor> fields = {
        descriptor("CUSTNO", 'N', 6), descriptor("NAME", 'C', 20),
        descriptor("CONTACT", 'C', 25), descriptor("STREET", 'C', 30),
        descriptor("CITY", 'C', 15), descriptor("STATE", 'C', 2),
        descriptor("ZIP", 'C', 10), descriptor("PHONE", 'C', 14),
        descriptor("BALANCE", 'N', 10, 2), descriptor("CREDIT", 'N', 8),
        descriptor("JOINED", 'D', 8), descriptor("ACTIVE", 'L', 1),
        descriptor("NOTES", 'M', 10), descriptor("REGION", 'C', 4),
        descriptor("REP", 'C', 3), descriptor("DISCOUNT", 'N', 5, 1),
        descriptor("LASTORDER", 'D', 8), descriptor("TAXFREE", 'L', 1),
        descriptor("COMMENTS", 'C', 254), descriptor("TERMS", 'N', 3),
        descriptor("FAX", 'C', 14), descriptor("EMAIL", 'C', 40),
        descriptor("RATING", 'c', 1), descriptor("SINCE", 'N', 4),
        descriptor("HISTORY", 'M', 10), descriptor("FLAGS", 'B', 10),
    };
    return fields;
}

std::unique_ptr<RunState> customer_run(int field_count) {
    auto run = std::make_unique<RunState>();
    std::strcpy(run->data_file_name, "CUSTOMER.DBF");
    run->header.version = 0x03;
    run->header.update_year = 91;
    run->header.update_month = 7;
    run->header.update_day = 3;
    run->header.record_count = 123456;
    run->field_table.count = field_count;
    for (int i = 0; i < field_count; ++i) run->field_table.fields[i] = customer_fields()[i];
    return run;
}

// The window as the display-structure choice of the main menu opens it, over the
// opening screen's background.
void open_structure_window() {
    fill_screen(kColourScheme.screen_attr, 0);
    WindowHandle window = open_window(1, 31, 22, 77, 7, 1, 1);
    window_title(window, "Display Structure", kWindowAttribute);
}

// Runs the display with this many keys; true when it returned, false when it was
// waiting for one more.
bool display_with_keys(const RunState& run, int keys) {
    for (int i = 0; i < keys; ++i) script_keys({'x'});
    try {
        display_structure(run);
    } catch (const ScriptExhausted&) {
        return false;
    }
    return true;
}

std::string shown(int row, int col, int width) { return row_text(row).substr(col, width); }

}  // namespace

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

// Each key wait of the display, as the screen stands while it waits: a full page ends
// on the prompt, and after a full last page the closing wait is over the empty area.
TEST(StructureDisplay, PagesOfThirteenFields) {
    struct Case {
        int fields;
        std::vector<const char*> waits;  // golden screen at each key wait, in order
    };
    const Case cases[] = {
        {0, {"structure_no_fields"}},
        {13, {"structure_first_page", "structure_emptied_page"}},
        {14, {"structure_first_page", "structure_14_second_page"}},
        {26, {"structure_first_page", "structure_26_second_page", "structure_emptied_page"}},
    };
    for (const Case& c : cases) {
        auto run = customer_run(c.fields);
        for (std::size_t wait = 0; wait < c.waits.size(); ++wait) {
            SCOPED_TRACE(std::to_string(c.fields) + " fields, key wait " +
                         std::to_string(wait + 1));
            ui_reset();
            open_structure_window();
            EXPECT_FALSE(display_with_keys(*run, static_cast<int>(wait)));
            expect_golden_screen(c.waits[wait]);
        }
        SCOPED_TRACE(std::to_string(c.fields) + " fields, all keys");
        ui_reset();
        open_structure_window();
        EXPECT_TRUE(display_with_keys(*run, static_cast<int>(c.waits.size())));
        EXPECT_EQ(keys_left(), 0);
    }
}

TEST(StructureDisplay, ShowsTheLast20CharactersOfTheName) {
    struct Case {
        const char* name;
        const char* shown;
    };
    const Case cases[] = {
        {"ABCDEFGHIJKLMNOP.DBF", "ABCDEFGHIJKLMNOP.DBF"},
        {"XABCDEFGHIJKLMNOP.DBF", "ABCDEFGHIJKLMNOP.DBF"},
        {"DATA\\SALES\\1991\\CUSTOMER.DBF", "ES\\1991\\CUSTOMER.DBF"},
        {"\x8E\x99\x9A.DBF", "\x8E\x99\x9A.DBF"},  // code page 437 letters as held
        {"%s%n%d.DBF", "%s%n%d.DBF"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto run = customer_run(0);
        std::strcpy(run->data_file_name, c.name);
        ui_reset();
        open_structure_window();
        EXPECT_TRUE(display_with_keys(*run, 1));
        std::string line = std::string("Structure for database: ") + c.shown;
        EXPECT_EQ(shown(2, 32, 45), line + std::string(45 - line.size(), ' '));
        EXPECT_EQ(shown(3, 32, 30), "Number of data records: 123456");
    }
}

// A control code in a name is shown as its glyph: it neither moves the text nor
// scrolls the screen nor rings the bell.
TEST(StructureDisplay, ControlCodesInNamesAreShownNotActedOn) {
    auto run = customer_run(2);
    std::strcpy(run->data_file_name, "A\nB\rC\a\b.DBF");
    std::memcpy(run->field_table.fields[1].name, "\n\n\n\n\n\n\n\n\n\n\n", 11);
    ui_reset();
    open_structure_window();
    std::string title_row = row_text(1);
    EXPECT_TRUE(display_with_keys(*run, 1));
    EXPECT_EQ(shown(2, 32, 35), "Structure for database: A\nB\rC\a\b.DBF");
    EXPECT_EQ(shown(7, 32, 31), "  2    \n\n\n\n\n\n\n\n\n\n\n Character   ");
    EXPECT_EQ(shown(7, 63, 3), " 20");
    EXPECT_EQ(row_text(1), title_row);
    EXPECT_EQ(bell_count(), 0);
}

// Between pages the field rows and the prompt's row are blanked, columns 32 to 75;
// the header lines and the rest of the window are left alone.
TEST(StructureDisplay, APageBreakClearsRows6To20Columns32To75) {
    struct Mark {
        int row, col;
        bool cleared;
    };
    const Mark marks[] = {
        {6, 32, true},   {19, 32, true},  {20, 75, true},  {6, 75, true},
        {6, 76, false},  {20, 76, false}, {21, 32, false}, {5, 75, false},
    };
    auto run = customer_run(13);
    ui_reset();
    open_structure_window();
    for (const Mark& m : marks) set_screen_cell(m.row, m.col, Cell{'#', 0x1E});
    EXPECT_FALSE(display_with_keys(*run, 1));
    for (const Mark& m : marks) {
        SCOPED_TRACE("row " + std::to_string(m.row) + " column " + std::to_string(m.col));
        Cell expected = m.cleared ? Cell{' ', 7} : Cell{'#', 0x1E};
        EXPECT_EQ(screen_cell(m.row, m.col), expected);
    }
}

TEST(StructureDisplay, WritesInTheWindowsAttributeAndPutsTheCurrentOneBack) {
    auto run = customer_run(13);
    ui_reset();
    open_structure_window();
    set_attribute(0x4F);
    EXPECT_TRUE(display_with_keys(*run, 2));
    EXPECT_EQ(set_attribute(7), 0x4F);
}
