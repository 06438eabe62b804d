// The cell grid: 25 x 80 cells, the cursor, the insert state, and the backend that
// shows them and gives keys.
#include "ui/screen.h"

#include "ui/keys.h"

namespace {

Cell grid[kScreenRows * kScreenColumns];
int cursor_row = 0;
int cursor_col = 0;
CursorShape cursor_shape = kNormalCursor;
bool insert_state = false;
int video_mode = 3;
Backend* backend = nullptr;

bool on_grid(int row, int col) {
    return row >= 0 && row < kScreenRows && col >= 0 && col < kScreenColumns;
}

Cell& cell_at(int row, int col) { return grid[row * kScreenColumns + col]; }

// The cell under the cursor as video memory lays the cells out: a column past 79 is a
// cell of a later row, where a field longer than its row runs on; nullptr off the screen.
Cell* cell_under_cursor() {
    if (cursor_row < 0 || cursor_col < 0) return nullptr;
    long index = static_cast<long>(cursor_row) * kScreenColumns + cursor_col;
    return index < static_cast<long>(kScreenRows) * kScreenColumns ? &grid[index] : nullptr;
}

}  // namespace

Cell screen_cell(int row, int col) {
    if (!on_grid(row, col)) return Cell{};
    return cell_at(row, col);
}

void set_screen_cell(int row, int col, Cell cell) {
    if (on_grid(row, col)) cell_at(row, col) = cell;
}

const Cell* screen_cells() { return grid; }

void move_screen_cursor(int row, int col) {
    cursor_row = row;
    cursor_col = col;
}

int screen_cursor_row() { return cursor_row; }
int screen_cursor_col() { return cursor_col; }
bool screen_cursor_visible() { return on_grid(cursor_row, cursor_col); }
CursorShape screen_cursor_shape() { return cursor_shape; }
void set_screen_cursor_shape(CursorShape shape) { cursor_shape = shape; }

bool insert_on() { return insert_state; }

void scroll_rect(int top, int left, int bottom, int right, int lines, Attribute fill) {
    // Only the part of the rectangle on the grid moves; the rest does not exist.
    if (top < 0) top = 0;
    if (left < 0) left = 0;
    if (bottom >= kScreenRows) bottom = kScreenRows - 1;
    if (right >= kScreenColumns) right = kScreenColumns - 1;
    if (top > bottom || left > right) return;
    int height = bottom - top + 1;
    int count = lines < 0 ? -lines : lines;
    // Scrolling by the whole height or more leaves nothing to keep: blank it.
    if (count == 0 || count >= height) count = height;
    Cell blank{' ', static_cast<unsigned char>(fill)};
    if (lines >= 0) {
        for (int row = top; row <= bottom; ++row)
            for (int col = left; col <= right; ++col)
                cell_at(row, col) = row + count <= bottom ? cell_at(row + count, col) : blank;
    } else {
        for (int row = bottom; row >= top; --row)
            for (int col = left; col <= right; ++col)
                cell_at(row, col) = row - count >= top ? cell_at(row - count, col) : blank;
    }
}

void teletype_advance() {
    // A cursor off the grid (hidden) writes nowhere and must not scroll the screen.
    if (!on_grid(cursor_row, cursor_col)) {
        ++cursor_col;
        return;
    }
    if (++cursor_col < kScreenColumns) return;
    cursor_col = 0;
    teletype_line_feed();
}

void teletype_line_feed() {
    if (!on_grid(cursor_row, cursor_col)) {
        ++cursor_row;
        return;
    }
    if (++cursor_row < kScreenRows) return;
    // The line that comes in takes the attribute found where the cursor stands.
    cursor_row = kScreenRows - 1;
    scroll_rect(0, 0, kScreenRows - 1, kScreenColumns - 1, 1,
                cell_at(cursor_row, cursor_col).attribute);
}

void teletype(unsigned char character) {
    switch (character) {
    case 7:
        screen_bell();
        return;
    case 8:
        if (cursor_col > 0) --cursor_col;
        return;
    case 10:
        teletype_line_feed();
        return;
    case 13:
        cursor_col = 0;
        return;
    default:
        if (Cell* cell = cell_under_cursor()) cell->character = character;
        teletype_advance();
    }
}

void put_cell_at_cursor(unsigned char character, Attribute attribute) {
    if (Cell* cell = cell_under_cursor()) *cell = Cell{character, static_cast<unsigned char>(attribute)};
}

void screen_reset() {
    for (Cell& cell : grid) cell = Cell{' ', 7};
    cursor_row = 0;
    cursor_col = 0;
    cursor_shape = kNormalCursor;
    insert_state = false;
    video_mode = 3;
}

void set_backend(Backend* new_backend) { backend = new_backend; }

void flush_screen() {
    if (backend) backend->present();
}

KeyCode screen_read_key() {
    // Without a screen there is nobody to answer: that is Esc, which abandons.
    if (!backend) return kKeyEsc;
    backend->present();
    KeyCode key = backend->next_key();
    if (key == kKeyIns) insert_state = !insert_state;
    return key;
}

void screen_bell() {
    if (backend) backend->bell();
}

void set_screen_video_mode(int mode) { video_mode = mode; }
int screen_video_mode() { return video_mode; }
