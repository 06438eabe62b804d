// The window manager: what a window saves, draws and gives back, its slots, and the
// text, titles and scrolling inside it.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "script_backend.h"
#include "ui/console.h"
#include "ui/window.h"

#if defined(__SANITIZE_ADDRESS__)
// GCC defines __SANITIZE_ADDRESS__ when the address sanitizer is on.
#define SCRIBLET_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// Clang answers through __has_feature instead. The test for it is nested because a preprocessor
// without __has_feature could not parse it in the same condition.
#define SCRIBLET_ASAN 1
#endif
#endif
#ifdef SCRIBLET_ASAN
// A refused allocation must come back as null here, as it does without the sanitizer.
extern "C" const char* __asan_default_options() { return "allocator_may_return_null=1"; }
#endif

namespace {

constexpr Attribute kBlue = 0x1F;

// Cells come out row by row, so the cell at (row, col) is at index row * kScreenColumns + col, the
// indexing used throughout these tests.
std::vector<Cell> grid() {
    return std::vector<Cell>(screen_cells(), screen_cells() + kScreenRows * kScreenColumns);
}

// Every cell different from its neighbours, so a misplaced save or restore shows.
void paint_busy_screen() {
    // One column along changes the character code by 1 and one row down by 7, modulo 90. Cell (1,
    // 2) gets '!' + 9, which is '*', with attribute 18. Attributes repeat after 16 rows because
    // they wrap at 256, but the characters still tell such rows apart.
    for (int row = 0; row < kScreenRows; ++row)
        for (int col = 0; col < kScreenColumns; ++col)
            set_screen_cell(row, col, Cell{static_cast<unsigned char>('!' + (row * 7 + col) % 90),
                                           static_cast<unsigned char>(row * 16 + col % 16)});
}

// Both edges count as inside, matching the inclusive corners that the window functions take.
bool inside(int row, int col, int top, int left, int bottom, int right) {
    return row >= top && row <= bottom && col >= left && col <= right;
}

// Cells outside the rectangle are as they were.
void expect_untouched_outside(const std::vector<Cell>& before, int top, int left, int bottom,
                              int right) {
    // The caller passes the rectangle including any shadow, and a copy of the screen taken before
    // the drawing.
    for (int row = 0; row < kScreenRows; ++row) {
        for (int col = 0; col < kScreenColumns; ++col) {
            if (inside(row, col, top, left, bottom, right)) continue;
            EXPECT_EQ(screen_cell(row, col), before[row * kScreenColumns + col])
                << row << "," << col;
        }
    }
}

// The loops stop short of the corners, which have characters of their own. A title on the top edge
// would fail this check, so it suits untitled windows only.
void expect_single_border(int top, int left, int bottom, int right, Attribute attribute) {
    for (int col = left + 1; col < right; ++col) {
        EXPECT_EQ(screen_cell(top, col), (Cell{0xC4, static_cast<unsigned char>(attribute)}));
        EXPECT_EQ(screen_cell(bottom, col), (Cell{0xC4, static_cast<unsigned char>(attribute)}));
    }
    for (int row = top + 1; row < bottom; ++row) {
        EXPECT_EQ(screen_cell(row, left).character, 0xB3);
        EXPECT_EQ(screen_cell(row, right).character, 0xB3);
    }
    EXPECT_EQ(screen_cell(top, left).character, 0xDA);
    EXPECT_EQ(screen_cell(bottom, left).character, 0xC0);
    EXPECT_EQ(screen_cell(top, right).character, 0xBF);
    EXPECT_EQ(screen_cell(bottom, right).character, 0xD9);
}

TEST(Window, ShadowedWindowSavesAndRestoresExactly) {
    ui_reset();
    paint_busy_screen();
    // Opening moves the cursor, so it is set somewhere well away from the window to make its
    // return visible at the end.
    set_cursor(3, 4);
    const std::vector<Cell> before = grid();

    WindowHandle w = open_window(10, 25, 14, 55, kBlue, 1, 1);
    ASSERT_EQ(w, 0);
    expect_single_border(10, 25, 14, 55, kBlue);
    for (int row = 11; row <= 13; ++row)
        for (int col = 26; col <= 54; ++col)
            EXPECT_EQ(screen_cell(row, col), (Cell{' ', kBlue})) << row << "," << col;
    // The shadow lies one column right of the window and one row below it, and starts one cell in
    // from the top and left edges. It is drawn as blanks in attribute 7, whatever was there.
    for (int row = 11; row <= 15; ++row) EXPECT_EQ(screen_cell(row, 56), (Cell{' ', 7})) << row;
    for (int col = 26; col <= 55; ++col) EXPECT_EQ(screen_cell(15, col), (Cell{' ', 7})) << col;
    // The two corners of the saved rectangle outside window and shadow show what they did.
    EXPECT_EQ(screen_cell(10, 56), before[10 * kScreenColumns + 56]);
    EXPECT_EQ(screen_cell(15, 25), before[15 * kScreenColumns + 25]);
    // With the shadow, the affected rectangle grows from 10-14 by 25-55 to 10-15 by 25-56.
    expect_untouched_outside(before, 10, 25, 15, 56);
    // draw_box leaves the cursor on the bottom-right corner.
    EXPECT_EQ(screen_cursor_row(), 14);
    EXPECT_EQ(screen_cursor_col(), 55);

    EXPECT_NE(close_window(w), -1);
    EXPECT_EQ(grid(), before);
    EXPECT_EQ(screen_cursor_row(), 3);
    EXPECT_EQ(screen_cursor_col(), 4);
}

TEST(Window, UnshadowedWindowTouchesOnlyItsRectangle) {
    ui_reset();
    paint_busy_screen();
    set_cursor(20, 70);
    const std::vector<Cell> before = grid();
    WindowHandle w = open_window(10, 25, 14, 55, kBlue, 1, 0);
    expect_single_border(10, 25, 14, 55, kBlue);
    // Without a shadow the limits are those of the window itself, so row 15 and column 56 must be
    // unchanged.
    expect_untouched_outside(before, 10, 25, 14, 55);
    close_window(w);
    EXPECT_EQ(grid(), before);
    EXPECT_EQ(screen_cursor_row(), 20);
    EXPECT_EQ(screen_cursor_col(), 70);
}

TEST(Window, DoubleBorderAndNoBorder) {
    ui_reset();
    set_cursor(1, 1);
    // The fifth colour-and-style pair of arguments ends with the border style and then the shadow
    // flag: style 2 draws a double border, 1 a single one and 0 none.
    WindowHandle w = open_window(2, 2, 6, 12, 0x30, 2, 1);
    EXPECT_EQ(screen_cell(2, 2).character, 0xC9);
    EXPECT_EQ(screen_cell(6, 2).character, 0xC8);
    EXPECT_EQ(screen_cell(2, 12).character, 0xBB);
    EXPECT_EQ(screen_cell(6, 12).character, 0xBC);
    EXPECT_EQ(screen_cell(2, 7).character, 0xCD);
    EXPECT_EQ(screen_cell(4, 2).character, 0xBA);
    EXPECT_EQ(screen_cell(4, 12), (Cell{0xBA, 0x30}));
    close_window(w);

    // Puts the cursor back at a known place, since the checks below expect a window without a
    // border to leave it there.
    set_cursor(1, 1);
    w = open_window(2, 2, 6, 12, 0x30, 0, 0);
    for (int col = 2; col <= 12; ++col) {
        // The edge cells are still cleared to the window's attribute even though no border is
        // drawn on them.
        EXPECT_EQ(screen_cell(2, col), (Cell{' ', 0x30}));
        EXPECT_EQ(screen_cell(6, col), (Cell{' ', 0x30}));
    }
    EXPECT_EQ(screen_cell(4, 2), (Cell{' ', 0x30}));
    // No border drawn, so the cursor stays where it was.
    EXPECT_EQ(screen_cursor_row(), 1);
    EXPECT_EQ(screen_cursor_col(), 1);
    // The edge still is not interior.
    window_print(w, "x", 0, 0, kWindowAttribute);
    EXPECT_EQ(screen_cell(3, 3), (Cell{'x', 0x30}));
}

TEST(Window, SlotsAreReusedLowestFirst) {
    ui_reset();
    // Takes slots 0 to 4. Closing 3 then leaves a gap that the next window must fill before slot 5
    // is used.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(open_window(i, 0, i + 2, 10, kBlue, 1, 0), i);
    close_window(3);
    EXPECT_EQ(open_window(5, 20, 8, 30, kBlue, 1, 0), 3);
    EXPECT_EQ(open_window(5, 40, 8, 50, kBlue, 1, 0), 5);
}

TEST(Window, EleventhWindowIsRefusedAndChangesNothing) {
    ui_reset();
    // Each handle must equal its index, otherwise the later close of slot 9 would not free the
    // slot the test expects; hence the assertion that stops the test.
    for (int i = 0; i < kWindowSlots; ++i)
        ASSERT_EQ(open_window(i, i, i + 4, i + 20, 0x10 + i, 1, 1), i);
    set_cursor(22, 3);
    const std::vector<Cell> before = grid();
    // The refusal has to come before anything is drawn or the cursor is moved, which the next
    // three checks confirm.
    EXPECT_EQ(open_window(12, 40, 20, 70, kBlue, 2, 1), -1);
    EXPECT_EQ(grid(), before);
    EXPECT_EQ(screen_cursor_row(), 22);
    EXPECT_EQ(screen_cursor_col(), 3);
    // Once one closes there is room again.
    close_window(9);
    EXPECT_EQ(open_window(12, 40, 20, 70, kBlue, 2, 1), 9);
}

TEST(Window, ASlotWhoseCellsCannotBeStoredIsGivenBack) {
    ui_reset();
    set_cursor(2, 2);
    const std::vector<Cell> before = grid();
    // Far more cells than memory holds.
    EXPECT_EQ(open_window(0, 0, 1 << 30, 1 << 30, kBlue, 1, 1), -1);
    EXPECT_EQ(grid(), before);
    EXPECT_EQ(screen_cursor_col(), 2);
    // The failed open must not leave its slot marked as in use. Slot 0 reads as closed here, and
    // the next window gets it.
    EXPECT_EQ(window_height(0), -1);
    EXPECT_EQ(open_window(10, 25, 14, 55, kBlue, 1, 1), 0);
}

TEST(Window, OperationsOnAHandleThatNamesNoOpenWindowFailAndDoNothing) {
    ui_reset();
    WindowHandle open = open_window(5, 5, 10, 30, kBlue, 1, 1);
    WindowHandle closed = open_window(12, 5, 16, 30, kBlue, 1, 1);
    close_window(closed);
    set_cursor(1, 1);
    const std::vector<Cell> before = grid();
    // Covers a slot in range but closed, a handle below the range, the first one past it and one
    // far past it. -1 matters most in practice, being what a refused open_window returns.
    for (WindowHandle handle : {closed, -1, kWindowSlots, 255}) {
        EXPECT_EQ(close_window(handle), -1) << handle;
        EXPECT_EQ(window_print(handle, "text", 0, 0, kWindowAttribute), -1) << handle;
        EXPECT_EQ(window_title(handle, "title", 0x4E), -1) << handle;
        EXPECT_EQ(scroll_window(handle, 0), -1) << handle;
        EXPECT_EQ(window_height(handle), -1) << handle;
    }
    EXPECT_EQ(grid(), before);
    EXPECT_EQ(screen_cursor_row(), 1);
    EXPECT_EQ(screen_cursor_col(), 1);
    // The window that was open all along must not have been closed by a call with a bad handle.
    EXPECT_NE(window_height(open), -1);
}

TEST(Window, HeightCountsInteriorRows) {
    ui_reset();
    // Rows 3 and 8 are edges, leaving rows 4 to 7: 8 - 3 - 1 = 4.
    EXPECT_EQ(window_height(open_window(3, 10, 8, 40, kBlue, 1, 1)), 4);
}

TEST(Window, TitlesAreCentredOnTheTopEdge) {
    // The start column is the first interior column plus half of the room left over. For edges 1
    // and 25 the interior is columns 2 to 24, 23 wide; a title of 9 leaves 14, so it starts at 2 +
    // 7 = 9. kWindowAttribute stands for the window's own attribute, here kBlue.
    const struct {
        int left, right;
        const char* title;
        Attribute attribute;
        int start;
        Attribute shown;
    } cases[] = {
        {1, 25, "Nine char", kWindowAttribute, 9, kBlue},
        {20, 45, "Twelve chars", 0x4E, 27, 0x4E},
        {20, 46, "Odd", kWindowAttribute, 32, kBlue},
    };
    for (const auto& c : cases) {
        ui_reset();
        WindowHandle w = open_window(2, c.left, 8, c.right, kBlue, 1, 1);
        EXPECT_EQ(window_title(w, c.title, c.attribute), 0);
        int length = static_cast<int>(std::strlen(c.title));
        EXPECT_EQ(row_text(2).substr(c.start, length), c.title) << c.title;
        for (int col = c.start; col < c.start + length; ++col)
            EXPECT_EQ(attr_at(2, col), c.shown) << c.title;
        // The border goes on either side of the title.
        EXPECT_EQ(screen_cell(2, c.start - 1).character, 0xC4) << c.title;
        EXPECT_EQ(screen_cell(2, c.start + length).character, 0xC4) << c.title;
        // The cursor ends just after the title, on the top edge, so code that relies on its
        // position must set it again.
        EXPECT_EQ(screen_cursor_row(), 2);
        EXPECT_EQ(screen_cursor_col(), c.start + length);
    }
}

TEST(Window, PrintPlacesTextInTheInterior) {
    // Positions count from the first interior cell, which for the window at 3, 10 is screen row 4,
    // column 11. Row 1, column 3 is therefore screen row 5, column 14. Row -1 is the last interior
    // row, 8.
    const struct {
        int row, col;
        Attribute attribute;
        int screen_row, screen_col;
        Attribute shown;
    } cases[] = {
        {0, 0, kWindowAttribute, 4, 11, kBlue},
        {1, 3, 0x4E, 5, 14, 0x4E},
        {-1, 0, kWindowAttribute, 8, 11, kBlue},  // the last interior row
        {-1, 2, 0x70, 8, 13, 0x70},
    };
    for (const auto& c : cases) {
        ui_reset();
        WindowHandle w = open_window(3, 10, 9, 40, kBlue, 1, 1);
        EXPECT_EQ(window_print(w, "Prompt: ", c.row, c.col, c.attribute), 0);
        EXPECT_EQ(row_text(c.screen_row).substr(c.screen_col, 8), "Prompt: ") << c.row;
        // Looks at the last of the 8 characters, to show that the attribute reaches the end of the
        // text.
        EXPECT_EQ(attr_at(c.screen_row, c.screen_col + 7), c.shown) << c.row;
        EXPECT_EQ(screen_cursor_row(), c.screen_row);
        EXPECT_EQ(screen_cursor_col(), c.screen_col + 8);
    }
}

TEST(Window, PrintIsNotClippedToTheInterior) {
    ui_reset();
    WindowHandle w = open_window(3, 10, 9, 20, kBlue, 1, 0);
    // The interior is columns 11 to 19, so 12 characters run on to column 22, over the right
    // border and past the window. Callers have to keep their text short enough.
    window_print(w, "0123456789AB", 0, 0, kWindowAttribute);
    EXPECT_EQ(row_text(4).substr(11, 12), "0123456789AB");
}

TEST(Window, ScrollMovesOrBlanksTheInteriorOnly) {
    // Zero lines blanks the whole interior, a positive count moves the rows up and a negative one
    // moves them down.
    const struct {
        int lines;
        const char* rows[4];  // first letters of interior rows 0 to 3; '.' a blank row
    } cases[] = {
        {0, {".", ".", ".", "."}},
        {1, {"b", "c", "d", "."}},
        {-1, {".", "a", "b", "c"}},
    };
    for (const auto& c : cases) {
        ui_reset();
        WindowHandle w = open_window(5, 10, 10, 30, kBlue, 1, 1);
        for (int row = 0; row < 4; ++row) {
            // An array rather than a pointer to the literal, because the first letter is replaced
            // for each row.
            char text[] = "a line";
            text[0] = static_cast<char>('a' + row);
            // Printed in an attribute other than the window's, so a moved row can be told from a
            // freshly blanked one: the first keeps 0x4E, the second takes kBlue.
            window_print(w, text, row, 0, 0x4E);
        }
        EXPECT_NE(scroll_window(w, c.lines), -1);
        for (int row = 0; row < 4; ++row) {
            Cell first = screen_cell(6 + row, 11);
            if (c.rows[row][0] == '.') {
                // The interior is columns 11 to 29, which is 19 cells; the whole width has to be
                // blank, not just the text.
                EXPECT_EQ(row_text(6 + row).substr(11, 19), std::string(19, ' ')) << c.lines;
                EXPECT_EQ(first.attribute, kBlue) << c.lines << " row " << row;
            } else {
                EXPECT_EQ(first, (Cell{static_cast<unsigned char>(c.rows[row][0]), 0x4E}))
                    << c.lines << " row " << row;
            }
        }
        expect_single_border(5, 10, 10, 30, kBlue);
    }
}

TEST(Window, ClosingAnUpperWindowBringsTheLowerOneBackExactly) {
    ui_reset();
    paint_busy_screen();
    WindowHandle lower = open_window(3, 5, 15, 50, kBlue, 2, 1);
    window_title(lower, " Lower ", 0x4E);
    window_print(lower, "some text", 0, 0, kWindowAttribute);
    window_print(lower, "last row", -1, 0, 0x70);
    // Taken with the lower window's title and text in place, since the upper window must save what
    // is on the screen at that moment and not the original background.
    const std::vector<Cell> with_lower = grid();
    // The last print leaves the cursor at row 14, column 14, after the 8 characters that start at
    // column 6. Closing the upper window has to return it there.
    int row = screen_cursor_row(), col = screen_cursor_col();

    WindowHandle upper = open_window(8, 30, 18, 70, 0x30, 1, 1);
    window_title(upper, "Upper", kWindowAttribute);
    window_print(upper, "over it", 0, 0, kWindowAttribute);
    // Closing puts back the cells saved at opening, so overlapping windows need to be closed in
    // the reverse order of opening.
    close_window(upper);
    EXPECT_EQ(grid(), with_lower);
    EXPECT_EQ(screen_cursor_row(), row);
    EXPECT_EQ(screen_cursor_col(), col);
}

TEST(Window, DrawBoxRefusesAnInsideOutRectangle) {
    ui_reset();
    set_cursor(0, 0);
    const std::vector<Cell> before = grid();
    // The first call has its bottom above its top and the second its right edge left of its left
    // edge. Both must be refused before any cell or the cursor changes.
    EXPECT_EQ(draw_box(8, 5, 7, 20, kBlue, 0), -1);
    EXPECT_EQ(draw_box(5, 20, 8, 19, kBlue, 1), -1);
    EXPECT_EQ(grid(), before);
    EXPECT_EQ(screen_cursor_col(), 0);
    // Style 0 is a single border for draw_box, whereas open_window takes 1 for single and 0 for
    // none.
    EXPECT_NE(draw_box(5, 5, 8, 20, kBlue, 0), -1);
    expect_single_border(5, 5, 8, 20, kBlue);
    EXPECT_EQ(screen_cell(6, 6), (Cell{' ', 7}));  // the inside is left alone
}

TEST(Window, SaveRegionCopiesCellsInOrderAndRestoreRegionPutsThemBack) {
    ui_reset();
    paint_busy_screen();
    const std::vector<Cell> before = grid();
    // Two rows of three cells at two bytes each. The caller owns the buffer and must size it for
    // inclusive corners.
    unsigned char buffer[2 * 3 * 2];
    // Saving also blanks the region in the given attribute, so a save without a matching restore
    // loses what was on the screen.
    save_region(4, 6, 5, 8, buffer, 0x2A);
    int i = 0;
    // The layout is row by row, character before attribute, so cell (5, 6), the first of the
    // second row, begins at byte 6.
    for (int row = 4; row <= 5; ++row)
        for (int col = 6; col <= 8; ++col, i += 2) {
            EXPECT_EQ(buffer[i], before[row * kScreenColumns + col].character);
            EXPECT_EQ(buffer[i + 1], before[row * kScreenColumns + col].attribute);
            EXPECT_EQ(screen_cell(row, col), (Cell{' ', 0x2A}));
        }
    expect_untouched_outside(before, 4, 6, 5, 8);
    restore_region(4, 6, 5, 8, buffer);
    EXPECT_EQ(grid(), before);

    // Clears with an attribute different from the one used for saving, so blanks from the two
    // calls cannot be confused.
    clear_region(4, 6, 5, 8, 0x61);
    EXPECT_EQ(screen_cell(5, 8), (Cell{' ', 0x61}));
    expect_untouched_outside(before, 4, 6, 5, 8);
}

}  // namespace
