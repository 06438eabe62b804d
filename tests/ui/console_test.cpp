// Console primitives and the cell grid beneath them: text at the cursor, teletype
// output, whole-screen blanking, keys and the insert state.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "script_backend.h"
#include "ui/console.h"
#include "ui/keys.h"

namespace {

// Copies the cells out by value, all rows times columns of them, so a snapshot taken before an
// action does not change with the grid it is later compared to.
std::vector<Cell> grid() {
    return std::vector<Cell>(screen_cells(), screen_cells() + kScreenRows * kScreenColumns);
}

// Each set_attribute call hands back the value it replaces, so the second call reads what the
// first one stored. Other tests here rely on this to check the current attribute without a
// separate getter.
TEST(Console, CurrentAttributeStartsAtZeroAndSetReturnsThePrevious) {
    ui_reset();
    EXPECT_EQ(set_attribute(0x1E), 0);
    EXPECT_EQ(set_attribute(0x70), 0x1E);
}

TEST(Console, PutStringWritesCharactersInTheCurrentAttributeAndMovesOn) {
    ui_reset();
    set_attribute(0x1E);
    set_cursor(4, 10);
    put_string("Hi!");
    EXPECT_EQ(row_text(4).substr(10, 3), "Hi!");
    for (int col = 10; col < 13; ++col) EXPECT_EQ(attr_at(4, col), 0x1E);
    // The cell just after the text keeps attribute 7 from the reset: three characters from column
    // 10 paint columns 10 to 12 and leave the cursor on 13.
    EXPECT_EQ(attr_at(4, 13), 7);
    EXPECT_EQ(screen_cursor_row(), 4);
    EXPECT_EQ(screen_cursor_col(), 13);
    // An empty string must not move the cursor.
    put_string("");
    EXPECT_EQ(screen_cursor_col(), 13);
}

TEST(Console, PutCharShowsControlCodesAsGlyphsWithoutActingOnThem) {
    ui_reset();
    set_cursor(2, 5);
    for (unsigned char code : {7, 8, 9, 10, 13, 0}) put_char(code, 0x4F);
    // The length 6 is given because the last code is NUL; without it the expected string would end
    // before that byte. The six codes fill columns 5 to 10, so the cursor ends on 11 and no bell
    // has rung.
    EXPECT_EQ(row_text(2).substr(5, 6), std::string("\x07\x08\x09\x0A\x0D\x00", 6));
    EXPECT_EQ(attr_at(2, 10), 0x4F);
    EXPECT_EQ(screen_cursor_row(), 2);
    EXPECT_EQ(screen_cursor_col(), 11);
    EXPECT_EQ(bell_count(), 0);
}

TEST(Console, PutCharWrapsPastColumn79AndScrollsPastTheLastRow) {
    ui_reset();
    set_cursor(0, 0);
    put_char('T', 0x1F);  // row 0 goes off the top when the screen scrolls
    set_cursor(24, 79);
    // The write lands on the last cell of the grid, the wrap then asks for a row below 24, and the
    // grid scrolls by one instead. The cursor stays on row 24, at column 0.
    put_char('a', 0x2F);
    EXPECT_EQ(screen_cursor_row(), 24);
    EXPECT_EQ(screen_cursor_col(), 0);
    // The grid has moved up one line: 'a' is now on row 23 and row 0's 'T' is gone.
    EXPECT_EQ(screen_cell(23, 79), (Cell{'a', 0x2F}));
    EXPECT_EQ(screen_cell(0, 0), (Cell{' ', 7}));
    EXPECT_EQ(row_text(24), std::string(80, ' '));

    // Away from the last row the same wrap only moves to the start of the next row, with no
    // scrolling.
    set_cursor(10, 79);
    put_char('b', 0x2F);
    EXPECT_EQ(screen_cursor_row(), 11);
    EXPECT_EQ(screen_cursor_col(), 0);
}

TEST(Console, ConsoleWriteKeepsEachCellsAttributeAndActsOnControlCodes) {
    ui_reset();
    for (int col = 0; col < 10; ++col) set_screen_cell(6, col, Cell{'.', 0x30});
    set_cursor(6, 2);
    console_write("ab\bc\rX\nY\a");
    // "ab", back one over the b, "c", back to column 0, "X", down a row (same column).
    EXPECT_EQ(row_text(6).substr(0, 5), "X.ac.");
    EXPECT_EQ(attr_at(6, 0), 0x30);
    EXPECT_EQ(attr_at(6, 3), 0x30);
    // The line feed keeps column 1, where the cursor stood after the X, so the Y lands there. Its
    // attribute is the 7 which that cell already had, not the 0x30 of the row above.
    EXPECT_EQ(screen_cell(7, 1), (Cell{'Y', 7}));
    EXPECT_EQ(screen_cursor_row(), 7);
    EXPECT_EQ(screen_cursor_col(), 2);
    EXPECT_EQ(bell_count(), 1);
}

TEST(Console, ConsoleWriteBackspaceStopsAtColumnZero) {
    ui_reset();
    set_cursor(3, 0);
    // With the cursor already at column 0 the backspace neither moves up to the end of row 2 nor
    // goes negative, so the Z lands on the same cell.
    console_write("\bZ");
    EXPECT_EQ(screen_cell(3, 0).character, 'Z');
    EXPECT_EQ(screen_cursor_row(), 3);
}

// The cell under the cursor has attribute 0x5A before the scroll, and the blank line that comes in
// at the bottom takes that attribute instead of the reset's 7. The old cell moves up to row 23
// unchanged.
TEST(Console, LineFeedOnTheLastRowScrollsInALineInTheCursorsAttribute) {
    ui_reset();
    set_screen_cell(24, 3, Cell{'q', 0x5A});
    set_cursor(24, 3);
    console_write("\n");
    EXPECT_EQ(screen_cell(23, 3), (Cell{'q', 0x5A}));
    EXPECT_EQ(screen_cell(24, 3), (Cell{' ', 0x5A}));
    EXPECT_EQ(screen_cursor_row(), 24);
}

// Row 26 and column 81 lie outside the grid, whose last cell is row 24, column 79. Two line feeds
// from there must not scroll, which is why the whole grid is compared and not just one cell.
TEST(Console, HiddenCursorStandsOffTheScreenAndTextThereChangesNothing) {
    ui_reset();
    hide_cursor();
    EXPECT_EQ(screen_cursor_row(), 26);
    EXPECT_EQ(screen_cursor_col(), 81);
    EXPECT_FALSE(screen_cursor_visible());
    const std::vector<Cell> before = grid();
    put_string("lost");
    console_write("\n\n");
    EXPECT_EQ(grid(), before);
}

TEST(Console, FillScreenPatternsAndClearScreenLeaveTheCursor) {
    // Pattern numbers and the character that each one fills the screen with.
    const struct {
        int pattern;
        unsigned char character;
    } patterns[] = {{0, ' '}, {1, 0xB0}, {2, 0xB1}, {3, 0xB2}};
    for (const auto& p : patterns) {
        ui_reset();
        set_cursor(12, 40);
        fill_screen(0x1E, p.pattern);
        // Corners, edge middles and the centre stand for the whole screen.
        for (int row : {0, 12, 24})
            for (int col : {0, 40, 79})
                EXPECT_EQ(screen_cell(row, col), (Cell{p.character, 0x1E})) << p.pattern;
        EXPECT_EQ(screen_cursor_row(), 12);
        EXPECT_EQ(screen_cursor_col(), 40);
        clear_screen(7);
        EXPECT_EQ(screen_cell(24, 79), (Cell{' ', 7}));
        EXPECT_EQ(screen_cell(0, 0), (Cell{' ', 7}));
        EXPECT_EQ(screen_cursor_col(), 40);
    }
}

TEST(Console, KeysAndTheInsertState) {
    ui_reset();
    // 255 is the last plain code and 256 the first extended one.
    EXPECT_EQ(is_extended_key(255), 0);
    EXPECT_EQ(is_extended_key(256), 1);
    EXPECT_EQ(is_extended_key(kKeyDel), 1);
    EXPECT_FALSE(insert_on());
    // Reading Ins flips the insert state and still returns the key to the caller. The ordinary
    // keys between the two presses show that nothing else flips it.
    script_keys({'a', kKeyIns, kKeyUp, kKeyIns});
    int presents = present_count();
    EXPECT_EQ(read_key(), 'a');
    EXPECT_GT(present_count(), presents);  // the screen is shown before each wait
    EXPECT_FALSE(insert_on());
    EXPECT_EQ(read_key(), kKeyIns);
    EXPECT_TRUE(insert_on());
    EXPECT_EQ(read_key(), kKeyUp);
    EXPECT_TRUE(insert_on());
    EXPECT_EQ(read_key(), kKeyIns);
    EXPECT_FALSE(insert_on());
}

TEST(Console, VideoModeIsTheOneThePlatformSet) {
    ui_reset();
    EXPECT_EQ(get_video_mode(), 3);
    set_screen_video_mode(7);
    EXPECT_EQ(get_video_mode(), 7);
    // The mode outlives the backend: it is still 7 once no backend is attached.
    set_backend(nullptr);
    EXPECT_EQ(get_video_mode(), 7);
}

// With nobody to supply keys, read_key returns Esc at once instead of waiting. The bell and
// present counts stay at zero because there is no backend to receive either.
TEST(Console, WithoutABackendKeysAreEscAndNothingIsShown) {
    ui_reset();
    set_backend(nullptr);
    EXPECT_EQ(read_key(), kKeyEsc);
    console_write("\a");
    flush_screen();
    EXPECT_EQ(bell_count(), 0);
    EXPECT_EQ(present_count(), 0);
}

// Every row is filled with its own letter, so rows 2 to 5 hold c, d, e and f. One line up gives
// "def." and one line down ".cde". A count of 0, or one that reaches the height of 4 in either
// direction, blanks the whole rectangle.
TEST(Screen, ScrollRectMovesOnlyTheRectangle) {
    const struct {
        int lines;
        const char* column;  // rows 2 to 5 of column 3 afterwards; '.' is the fill
    } cases[] = {{0, "...."}, {1, "def."}, {2, "ef.."}, {-1, ".cde"}, {4, "...."}, {-9, "...."}};
    for (const auto& c : cases) {
        ui_reset();
        for (int row = 0; row < kScreenRows; ++row)
            for (int col = 0; col < 6; ++col)
                set_screen_cell(row, col, Cell{static_cast<unsigned char>('a' + row), 0x20});
        // The rectangle is rows 2 to 5 and columns 3 to 4, both ends included.
        scroll_rect(2, 3, 5, 4, c.lines, 0x4E);
        std::string column;
        for (int row = 2; row <= 5; ++row) {
            Cell cell = screen_cell(row, 3);
            // A cell counts as fill only if it is a blank in the fill attribute, so a blank with
            // the wrong attribute shows up as a mismatch.
            column += cell.attribute == 0x4E && cell.character == ' ' ? '.' : cell.character;
            EXPECT_EQ(screen_cell(row, 4), cell) << c.lines;
            EXPECT_EQ(screen_cell(row, 2).character, 'a' + row) << c.lines;
            EXPECT_EQ(screen_cell(row, 5).character, 'a' + row) << c.lines;
        }
        EXPECT_EQ(column, c.column) << "lines " << c.lines;
        // Rows 1 and 6 border the rectangle and must keep their letters.
        EXPECT_EQ(screen_cell(1, 3).character, 'b') << c.lines;
        EXPECT_EQ(screen_cell(6, 3).character, 'g') << c.lines;
    }
}

// The four positions each lie one step past a different edge. Comparing the whole grid also
// catches a write that lands on another row: in row-by-row storage, column 80 of row 0 would be
// column 0 of row 1.
TEST(Screen, CellsOffTheGridAreDroppedAndReadAsBlank) {
    ui_reset();
    const std::vector<Cell> before = grid();
    for (auto [row, col] : {std::pair{-1, 0}, {25, 0}, {0, -1}, {0, 80}})
        set_screen_cell(row, col, Cell{'X', 0x4F});
    EXPECT_EQ(grid(), before);
    EXPECT_EQ(screen_cell(-1, 0), (Cell{' ', 7}));
    EXPECT_EQ(screen_cell(0, 80), (Cell{' ', 7}));
}

}  // namespace
