// The cell grid that stands for the PC's text screen and keyboard, and the backend
// interface that shows it on a real terminal or in a test.
#pragma once

#include <cstdint>

using KeyCode = std::uint16_t;  // character code, or scan code x 256 for extended keys
using Attribute = int;          // PC text attribute byte; only the low 8 bits are shown

constexpr int kScreenRows = 25;
constexpr int kScreenColumns = 80;

struct Cell {
    unsigned char character = ' ';  // code page 437
    unsigned char attribute = 7;
    bool operator==(const Cell&) const = default;
};

// Start and end scan line, as the PC keeps the cursor's shape. The shape the program
// starts with is the normal (underline) cursor; edit_line swaps the two for insert.
struct CursorShape {
    int start = 6;
    int end = 7;
    bool operator==(const CursorShape&) const = default;
};
constexpr CursorShape kNormalCursor{6, 7};

// Cells: a write off the grid is dropped, a read off the grid gives a blank in 7.
Cell screen_cell(int row, int col);
void set_screen_cell(int row, int col, Cell cell);
const Cell* screen_cells();  // kScreenRows x kScreenColumns, row by row

// The cursor may be placed anywhere; outside the grid it is hidden.
void move_screen_cursor(int row, int col);
int screen_cursor_row();
int screen_cursor_col();
bool screen_cursor_visible();
CursorShape screen_cursor_shape();
void set_screen_cursor_shape(CursorShape shape);

// Writes the cell under the cursor without moving it. A column past 79 addresses a
// cell of a later row, as in video memory, so a long field's text stays on the screen.
void put_cell_at_cursor(unsigned char character, Attribute attribute);

// Insert state: off at start, toggled by the key read on each Ins.
bool insert_on();

// Blank (lines 0) or scroll a rectangle, lines > 0 up, < 0 down; new lines in fill.
void scroll_rect(int top, int left, int bottom, int right, int lines, Attribute fill);

// Teletype output at the cursor: keeps each cell's attribute, wraps past column 79,
// scrolls the grid past row 24, and acts on 7 (bell), 8, 10 and 13.
void teletype(unsigned char character);

// The cursor movement of teletype output after a character is written: one cell on,
// to the next row past column 79, the grid scrolled up past row 24. Off the grid (a
// hidden cursor) it only counts columns or rows and scrolls nothing.
void teletype_advance();
void teletype_line_feed();

// Everything blank in attribute 7, cursor at 0,0 with the normal shape, insert off,
// video mode 3.
void screen_reset();

class Backend {
public:
    virtual ~Backend() = default;
    // Make the terminal show the grid and cursor as they stand now.
    virtual void present() = 0;
    // Wait for one key; returns its KeyCode. Never returns for end of input: a backend
    // whose input has ended ends the program (terminal) or fails the test (script).
    virtual KeyCode next_key() = 0;
    virtual void bell() = 0;
};

void set_backend(Backend* backend);  // nullptr: no screen (scriblet-gen)

// Present the grid now, before work that may take a while.
void flush_screen();
// Present, then wait for a key; Ins toggles the insert state before it is returned.
KeyCode screen_read_key();
void screen_bell();

// The display's video mode: 7 for a monochrome display, 3 otherwise. The platform sets
// it before anything is shown; 3 until then.
void set_screen_video_mode(int mode);
int screen_video_mode();
