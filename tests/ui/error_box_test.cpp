// The error box: its width for each length of text, the bell, the key, and the screen
// given back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "golden.h"
#include "script_backend.h"
#include "ui/console.h"
#include "ui/error_box.h"
#include "ui/keys.h"
#include "ui/window.h"

namespace {

// Copies the whole screen row by row, so comparing two copies covers attributes as well as
// characters.
std::vector<Cell> grid() {
    return std::vector<Cell>(screen_cells(), screen_cells() + kScreenRows * kScreenColumns);
}

// Neighbouring rows differ in both letter and attribute, row 0 being 'a' in 0x20 and row 1 'b' in
// 0x21, so cells given back to the wrong row show up in a comparison.
void paint_background() {
    fill_screen(0x1E, 0);
    for (int row = 0; row < kScreenRows; ++row) {
        set_cursor(row, 0);
        std::string line(80, static_cast<char>('a' + row % 26));
        set_attribute(0x20 + row);
        put_string(line.c_str());
    }
    set_attribute(0);
}

struct BoxCase {
    int length;
    int left, right;  // the box's columns
    int text_col;
};

// The rows follow one rule: the text starts at column 40 - length / 2, the box starts two columns
// to its left but never right of column 25, and left + right is 80. Length 27 gives text column 40
// - 13 = 27 and left 25; length 28 gives 26 and 24, the first box wider than the smallest.
const BoxCase kWidths[] = {
    {0, 25, 55, 40}, {1, 25, 55, 40}, {26, 25, 55, 27}, {27, 25, 55, 27},
    {28, 24, 56, 26}, {29, 24, 56, 26}, {40, 18, 62, 20}, {73, 2, 78, 4},
};

TEST(ErrorBox, WidthFollowsTheText) {
    for (const BoxCase& c : kWidths) {
        ui_reset();
        paint_background();
        std::string text;
        for (int i = 0; i < c.length; ++i) text += static_cast<char>('A' + i % 26);
        script_keys({kKeyF1});
        // The checks run while show_error waits for its key, because the box is gone again once
        // the call returns.
        script_on_key([&] {
            EXPECT_EQ(screen_cell(10, c.left), (Cell{0xDA, 127})) << c.length;
            EXPECT_EQ(screen_cell(14, c.right), (Cell{0xD9, 127})) << c.length;
            EXPECT_EQ(screen_cell(12, c.left + 1), (Cell{' ', 127})) << c.length;
            EXPECT_EQ(screen_cell(12, c.right + 1), (Cell{' ', 7})) << c.length;  // shadow
            EXPECT_EQ(screen_cell(15, c.right), (Cell{' ', 7})) << c.length;
            EXPECT_EQ(row_text(12).substr(c.text_col, c.length), text) << c.length;
            // An empty text has no first or last character to look at; the check after this block
            // then expects plain box at column 40.
            if (c.length > 0) {
                EXPECT_EQ(attr_at(12, c.text_col), 15) << c.length;
                EXPECT_EQ(attr_at(12, c.text_col + c.length - 1), 15) << c.length;
            }
            EXPECT_EQ(screen_cell(12, c.text_col + c.length), (Cell{' ', 127})) << c.length;
            EXPECT_EQ(row_text(11).substr(33, 15), "***  ERROR  ***");
            EXPECT_EQ(attr_at(11, 33), 54);
            EXPECT_EQ(row_text(13).substr(28, 25), "PRESS ANY KEY TO CONTINUE");
            EXPECT_EQ(attr_at(13, 52), 54);
            EXPECT_EQ(bell_count(), 1) << "the bell sounds once the box is complete";
        });
        show_error(text.c_str());
    }
}

TEST(ErrorBox, GivesBackScreenCursorAndAttributeAndRingsOnce) {
    // Keys of several kinds each have to dismiss the box, and the 'z' queued behind them has to
    // stay unread.
    for (KeyCode key : {KeyCode{'x'}, kKeyEnter, kKeyEsc, kKeyF10, kKeyDown}) {
        ui_reset();
        paint_background();
        set_cursor(20, 7);
        set_attribute(0x3C);
        const std::vector<Cell> before = grid();
        script_keys({key, 'z'});
        show_error("Unable to create output file");
        EXPECT_EQ(grid(), before) << key;
        EXPECT_EQ(screen_cursor_row(), 20);
        EXPECT_EQ(screen_cursor_col(), 7);
        // set_attribute returns the attribute it replaces, so setting 0 is how the current one is
        // read.
        EXPECT_EQ(set_attribute(0), 0x3C);
        EXPECT_EQ(bell_count(), 1);
        EXPECT_EQ(keys_left(), 1) << "one key is read";
        // The slot is free again.
        EXPECT_EQ(open_window(1, 1, 5, 20, 7, 1, 1), 0);
    }
}

TEST(ErrorBox, UnableToCreateGolden) {
    ui_reset();
    fill_screen(0x1E, 0);
    set_cursor(24, 0);
    script_keys({kKeyEnter});
    script_on_key([] { expect_golden_screen("ui_error_unable"); });
    show_error("Unable to create output file");
}

TEST(ErrorBox, LongTextIsCutToItsFirst73Characters) {
    ui_reset();
    fill_screen(0x1E, 0);
    std::string text = "FORMAT FILE C:\\A\\VERY\\LONG\\DIRECTORY\\NAME\\THAT\\GOES\\ON\\AND\\ON\\CUSTOMERS.FMT NOT FOUND";
    // The text has 85 characters. If it were shortened to 73 or fewer, nothing would be cut and
    // the checks below would prove nothing.
    ASSERT_GT(text.size(), 73u);
    script_keys({kKeyEnter});
    script_on_key([&] {
        // The 73 characters fill columns 4 to 76, leaving 77 blank, 78 for the border and 79 for
        // the shadow, so there is no room for a wider box.
        EXPECT_EQ(row_text(12).substr(4, 73), text.substr(0, 73));
        EXPECT_EQ(screen_cell(12, 77), (Cell{' ', 127}));
        EXPECT_EQ(screen_cell(12, 79), (Cell{' ', 7}));  // the shadow, last column
        expect_golden_screen("ui_error_long");
    });
    show_error(text.c_str());
}

TEST(ErrorBox, WithNoFreeSlotStillRingsAndWaitsAndClosesNothing) {
    ui_reset();
    // Takes every slot, so show_error cannot get a window for its box.
    for (int i = 0; i < kWindowSlots; ++i) open_window(i, i, i + 4, i + 20, 0x10 + i, 1, 1);
    set_cursor(22, 3);
    set_attribute(0x3C);
    const std::vector<Cell> before = grid();
    script_keys({'x', 'z'});
    show_error("Unable to create output file");
    EXPECT_EQ(bell_count(), 1);
    EXPECT_EQ(keys_left(), 1);
    EXPECT_EQ(grid(), before);
    EXPECT_EQ(set_attribute(0), 0x3C);
    // A height of -1 means the slot is not open, so this shows that the failed open did not lead
    // show_error to close somebody else's window.
    for (int i = 0; i < kWindowSlots; ++i) EXPECT_NE(window_height(i), -1) << "slot " << i;
}

}  // namespace
