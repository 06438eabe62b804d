// The structure display in its window.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "customer_table.h"
#include "driver/screen_state.h"
#include "driver/structure_window.h"
#include "golden.h"
#include "script_backend.h"
#include "ui/console.h"
#include "ui/keys.h"
#include "ui/window.h"

namespace {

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
    std::memcpy(run->stored_table.fields[1].name, "\n\n\n\n\n\n\n\n\n\n\n", 11);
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
