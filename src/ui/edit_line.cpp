// The one-line input field editor: overwrite and insert, Left, Right, Home, End, Del and
// Backspace; the keys that leave the field are handed back to the caller.
#include "ui/edit_line.h"

#include <cstring>

#include "ui/console.h"
#include "ui/keys.h"

namespace {

CursorShape exchanged(CursorShape shape) { return CursorShape{shape.end, shape.start}; }

bool ends_editing(KeyCode key) {
    return key == kKeyEnter || key == kKeyEsc || key == kKeyUp || key == kKeyDown ||
           key == kKeyPgDn || key == kKeyPgUp;
}

// Moves the cursor along its own row; the editor never changes rows.
void move_columns(int columns) {
    set_cursor(screen_cursor_row(), screen_cursor_col() + columns);
}

// Writes the text from the cursor, then one space over the cell the text gave up, and
// puts the cursor back where it stood.
void redraw_tail(const char* tail, Attribute attribute) {
    int row = screen_cursor_row(), col = screen_cursor_col();
    put_string(tail);
    put_char(' ', attribute);
    set_cursor(row, col);
}

// Only the first conversion that the flags ask for acts. Returns -1 for a key that the
// digits-only rule refuses.
int converted(int code, int flags) {
    if (flags & kEditUpperCase) return code >= 'a' && code <= 'z' ? code - 'a' + 'A' : code;
    if (flags & kEditLowerCase) return code >= 'A' && code <= 'Z' ? code - 'A' + 'a' : code;
    if (flags & kEditDigitsOnly)
        return (code >= '0' && code <= '9') || code == kKeyBackspace ? code : -1;
    return code;
}

}  // namespace

KeyCode edit_line(char* text, int max_length, Attribute attribute, int flags) {
    if (max_length < 0) max_length = 0;
    text[max_length] = '\0';
    const int start_row = screen_cursor_row(), start_col = screen_cursor_col();
    const CursorShape entry_shape = screen_cursor_shape();
    if (insert_on()) set_screen_cursor_shape(exchanged(entry_shape));
    Attribute previous = set_attribute(attribute);
    put_string(text);
    int length = static_cast<int>(std::strlen(text));
    int position = 0;
    set_cursor(start_row, start_col);

    KeyCode key;
    while (!ends_editing(key = read_key())) {
        if (is_extended_key(key)) {
            switch (key) {
            case kKeyLeft:
                if (position > 0) {
                    --position;
                    move_columns(-1);
                }
                break;
            case kKeyRight:
                if (position < length) {
                    ++position;
                    move_columns(1);
                }
                break;
            case kKeyDel:
                if (position < length) {
                    std::memmove(text + position, text + position + 1, length - position);
                    --length;
                    redraw_tail(text + position, attribute);
                }
                break;
            case kKeyEnd:
                if (length > 0) {
                    move_columns(length - position);
                    position = length;
                }
                break;
            case kKeyHome:
                position = 0;
                set_cursor(start_row, start_col);
                break;
            case kKeyIns:
                // The key read has already flipped the insert state; the shape follows it.
                set_screen_cursor_shape(exchanged(screen_cursor_shape()));
                break;
            default:
                break;
            }
            continue;
        }

        int code = converted(key, flags);
        if (code < 0) continue;
        if (position >= max_length && code != kKeyBackspace) continue;
        if (code == kKeyBackspace) {
            if (position > 0) {
                std::memmove(text + position - 1, text + position, length - position + 1);
                --position;
                --length;
                move_columns(-1);
                redraw_tail(text + position, attribute);
            }
        } else if (insert_on()) {
            // A NUL cannot be held inside the text.
            if (length >= max_length || code == 0) continue;
            std::memmove(text + position + 1, text + position, length - position + 1);
            text[position] = static_cast<char>(code);
            int row = screen_cursor_row(), col = screen_cursor_col();
            put_string(text + position);
            set_cursor(row, col + 1);
            ++position;
            ++length;
        } else {
            if (code < 32 || code > 126) continue;
            if (position == length) {
                text[position + 1] = '\0';
                ++length;
            }
            text[position] = static_cast<char>(code);
            put_char(static_cast<unsigned char>(code), attribute);
            ++position;
        }
    }

    set_attribute(previous);
    set_screen_cursor_shape(entry_shape);
    return key;
}
