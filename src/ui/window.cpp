// The window manager: ten slots of pop-up windows that save the cells they cover and
// give them back on closing, and the rectangle operations windows are made of.
#include "ui/window.h"

#include <cstring>
#include <new>

#include "ui/console.h"

namespace {

// Opens a window by copying the rectangle it will cover, shadow included, into a heap buffer,
// blanking it and drawing the border; closing copies the buffer back and frees the slot. The
// handle is the index into the shared slots array, and the calls that take one go through
// open_slot, which turns a bad or closed handle into a -1 result. Since closing puts back the
// cells as they were at opening, overlapping windows must be closed in the reverse order of
// opening. Printing, titles and scrolling work from the slot's outer rectangle, with the interior
// starting one cell inside it.
struct WindowSlot {
    unsigned char* saved_cells = nullptr;  // the saved rectangle, two bytes a cell
    int state = 0;  // 0 free, 1 open, 2 open with a shadow
    int top = 0, left = 0, bottom = 0, right = 0;  // outer rectangle, border included
    int cursor_row = 0, cursor_col = 0;  // where the cursor stood at opening
    Attribute attribute = 0;
};

WindowSlot slots[kWindowSlots];
bool table_ready = false;

constexpr Attribute kShadowAttribute = 7;

// The two constants below are filled by position, so the order of these fields matters: both left
// corners come before both right ones.
struct BoxLines {
    unsigned char horizontal, vertical, top_left, bottom_left, top_right, bottom_right;
};
constexpr BoxLines kSingleLines{0xC4, 0xB3, 0xDA, 0xC0, 0xBF, 0xD9};
constexpr BoxLines kDoubleLines{0xCD, 0xBA, 0xC9, 0xC8, 0xBB, 0xBC};

WindowSlot* open_slot(WindowHandle handle) {
    if (handle < 0 || handle >= kWindowSlots || slots[handle].state == 0) return nullptr;
    return &slots[handle];
}

// Writes the character count times from the cursor on without moving it.
void write_repeated(unsigned char character, Attribute attribute, int count) {
    int row = screen_cursor_row(), col = screen_cursor_col();
    for (int i = 0; i < count; ++i)
        set_screen_cell(row, col + i, Cell{character, static_cast<unsigned char>(attribute)});
}

void draw_at(int row, int col, unsigned char character, Attribute attribute, int count) {
    set_cursor(row, col);
    write_repeated(character, attribute, count);
}

// Keeps the character and changes only its colours. Off the grid the read gives a blank and the
// write is dropped.
void set_cell_attribute(int row, int col, Attribute attribute) {
    Cell cell = screen_cell(row, col);
    cell.attribute = static_cast<unsigned char>(attribute);
    set_screen_cell(row, col, cell);
}

// Writes text from (row, col) as put_char does; the cursor stays just after it.
void print_at(int row, int col, const char* text, Attribute attribute) {
    set_cursor(row, col);
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p)
        put_char(*p, attribute);
}

}  // namespace

WindowHandle open_window(int top, int left, int bottom, int right, Attribute attribute,
                         int border, int shadow) {
    if (!table_ready) {
        for (WindowSlot& slot : slots) slot = WindowSlot{};
        table_ready = true;
    }
    // The lowest free slot wins, so a closed window's handle is soon given out again and an old
    // copy of it would then name the new window.
    WindowHandle handle = 0;
    while (handle < kWindowSlots && slots[handle].state != 0) ++handle;
    if (handle == kWindowSlots) return -1;

    const int s = shadow ? 1 : 0;
    // A shadow adds one row and one column. Top 10, left 25, bottom 14, right 55 with a shadow is
    // 6 rows by 32 columns, so 384 bytes. The sums are made in long long to stay clear of int
    // overflow.
    const long long rows = 1LL + bottom - top + s, cols = 1LL + right - left + s;
    // A reversed rectangle asks for 0 bytes, which matches save_region: its loops then store
    // nothing.
    const std::size_t size = rows > 0 && cols > 0 ? std::size_t(rows) * std::size_t(cols) * 2 : 0;
    // Taken before anything is touched, so a refusal leaves the screen and slot as found.
    unsigned char* saved_cells = new (std::nothrow) unsigned char[size];
    if (!saved_cells) return -1;

    WindowSlot& slot = slots[handle];
    // Gives 1 without a shadow and 2 with one; close_window works out the saved size from it.
    slot.state = s + 1;
    // The two corners of the saved rectangle that neither window nor shadow covers.
    const Cell below_left = screen_cell(bottom + 1, left);
    const Cell beside_top = screen_cell(top, right + 1);
    slot.top = top;
    slot.left = left;
    slot.bottom = bottom;
    slot.right = right;
    slot.attribute = attribute;
    slot.saved_cells = saved_cells;
    // Read before draw_box, which moves the cursor as it draws.
    slot.cursor_row = screen_cursor_row();
    slot.cursor_col = screen_cursor_col();
    // Also blanks the whole rectangle in the window's attribute, shadow strip included, which is
    // why the two corner cells had to be read first.
    save_region(top, left, bottom + s, right + s, saved_cells, attribute);
    if (border != 0) draw_box(top, left, bottom, right, attribute, border - 1);
    if (!s) return handle;

    // The shadow lies one row down and one column right, so these two cells must show the old
    // screen again.
    set_screen_cell(bottom + 1, left, below_left);
    set_screen_cell(top, right + 1, beside_top);
    // This column includes the bottom right corner, so the row below stops at right. For the box
    // 10, 25, 14, 55 the shadow is column 56 in rows 11 to 15, then row 15 in columns 26 to 55.
    for (int row = top + 1; row <= bottom + 1; ++row)
        set_cell_attribute(row, right + 1, kShadowAttribute);
    for (int col = left + 1; col <= right; ++col)
        set_cell_attribute(bottom + 1, col, kShadowAttribute);
    return handle;
}

int close_window(WindowHandle handle) {
    WindowSlot* slot = open_slot(handle);
    if (!slot) return -1;
    // Must give the same rectangle that open_window saved, or the cells would be put back out of
    // step with the buffer.
    const int s = slot->state == 1 ? 0 : 1;
    restore_region(slot->top, slot->left, slot->bottom + s, slot->right + s, slot->saved_cells);
    slot->state = 0;
    delete[] slot->saved_cells;
    slot->saved_cells = nullptr;
    set_cursor(slot->cursor_row, slot->cursor_col);
    return 0;
}

// Row and col count from the interior's top left cell, so 0, 0 is one cell inside the border. The
// text is not cut to the window's width.
int window_print(WindowHandle handle, const char* text, int row, int col, Attribute attribute) {
    WindowSlot* slot = open_slot(handle);
    if (!slot) return -1;
    // Row -1 is the last interior row, where a window keeps its prompt line.
    int screen_row = row == -1 ? slot->bottom - 1 : slot->top + 1 + row;
    print_at(screen_row, slot->left + 1 + col, text,
             attribute == kWindowAttribute ? slot->attribute : attribute);
    return 0;
}

int window_title(WindowHandle handle, const char* text, Attribute attribute) {
    WindowSlot* slot = open_slot(handle);
    if (!slot) return -1;
    int length = static_cast<int>(std::strlen(text));
    // Half the interior less half the text: with left 25, right 55 and 5 characters, 26 + 14 - 2 =
    // 38, so the text fills columns 38 to 42.
    int col = slot->left + 1 + (slot->right - slot->left - 1) / 2 - length / 2;
    print_at(slot->top, col, text, attribute == kWindowAttribute ? slot->attribute : attribute);
    return 0;
}

int scroll_window(WindowHandle handle, int lines) {
    WindowSlot* slot = open_slot(handle);
    if (!slot) return -1;
    scroll_rect(slot->top + 1, slot->left + 1, slot->bottom - 1, slot->right - 1, lines,
                slot->attribute);
    return 0;
}

int window_height(WindowHandle handle) {
    WindowSlot* slot = open_slot(handle);
    if (!slot) return -1;
    // Interior rows only: top 10 and bottom 14 give 3.
    return slot->bottom - slot->top - 1;
}

int draw_box(int top, int left, int bottom, int right, Attribute attribute, int double_line) {
    if (top > bottom || left > right) return -1;
    const BoxLines& lines = double_line ? kDoubleLines : kSingleLines;
    draw_at(top, left + 1, lines.horizontal, attribute, right - left - 1);
    draw_at(bottom, left + 1, lines.horizontal, attribute, right - left - 1);
    for (int row = top + 1; row <= bottom - 1; ++row) {
        draw_at(row, left, lines.vertical, attribute, 1);
        draw_at(row, right, lines.vertical, attribute, 1);
    }
    // The corners come last, so in a box one row or one column wide they replace the sides drawn
    // there.
    draw_at(top, left, lines.top_left, attribute, 1);
    draw_at(bottom, left, lines.bottom_left, attribute, 1);
    draw_at(top, right, lines.top_right, attribute, 1);
    draw_at(bottom, right, lines.bottom_right, attribute, 1);
    return 0;
}

void clear_region(int top, int left, int bottom, int right, Attribute attribute) {
    scroll_rect(top, left, bottom, right, 0, attribute);
}

void save_region(int top, int left, int bottom, int right, unsigned char* buffer,
                 Attribute attribute) {
    for (int row = top; row <= bottom; ++row) {
        for (int col = left; col <= right; ++col) {
            // Cells off the grid are stored as blanks, so the buffer keeps its full layout and
            // restore_region can walk it with the same loops.
            Cell cell = screen_cell(row, col);
            *buffer++ = cell.character;
            *buffer++ = cell.attribute;
            set_screen_cell(row, col, Cell{' ', static_cast<unsigned char>(attribute)});
        }
    }
}

void restore_region(int top, int left, int bottom, int right, const unsigned char* buffer) {
    for (int row = top; row <= bottom; ++row) {
        for (int col = left; col <= right; ++col) {
            Cell cell{buffer[0], buffer[1]};
            buffer += 2;
            set_screen_cell(row, col, cell);
        }
    }
}

void window_reset() {
    for (WindowSlot& slot : slots) {
        // close_window leaves a null pointer behind, so a closed slot is not freed twice. The
        // screen is not repainted.
        delete[] slot.saved_cells;
        slot = WindowSlot{};
    }
    table_ready = false;
}
