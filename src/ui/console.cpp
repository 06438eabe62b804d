// Console primitives over the cell grid: the current attribute, the cursor, text at the
// cursor, keys, and whole-screen blanking.
#include "ui/console.h"

namespace {

// Zero until the program first sets one, as at power-on.
Attribute current_attribute = 0;

constexpr int kHiddenRow = 26;
constexpr int kHiddenColumn = 81;
constexpr unsigned char kLightShade = 0xB0;  // patterns 1 to 3 are B0h to B2h

}  // namespace

Attribute set_attribute(Attribute attribute) {
    Attribute previous = current_attribute;
    current_attribute = attribute;
    return previous;
}

void put_char(unsigned char character, Attribute attribute) {
    // Every byte shows as its glyph: a Tab or CR typed into a field must not move the
    // cursor, and a BEL in a field must not ring.
    put_cell_at_cursor(character, attribute);
    teletype_advance();
}

void put_string(const char* text) {
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p)
        put_char(*p, current_attribute);
}

KeyCode read_key() { return screen_read_key(); }

int is_extended_key(KeyCode key) { return key >= 256 ? 1 : 0; }

void set_cursor(int row, int col) { move_screen_cursor(row, col); }

void hide_cursor() { move_screen_cursor(kHiddenRow, kHiddenColumn); }

int get_video_mode() { return screen_video_mode(); }

void clear_screen(Attribute attribute) {
    scroll_rect(0, 0, kScreenRows - 1, kScreenColumns - 1, 0, attribute);
}

void fill_screen(Attribute attribute, int pattern) {
    unsigned char character =
        pattern == 0 ? ' ' : static_cast<unsigned char>(kLightShade - 1 + pattern);
    Cell cell{character, static_cast<unsigned char>(attribute)};
    for (int row = 0; row < kScreenRows; ++row)
        for (int col = 0; col < kScreenColumns; ++col) set_screen_cell(row, col, cell);
}

void console_write(const char* text) {
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p)
        teletype(*p);
}

void console_reset() { current_attribute = 0; }
