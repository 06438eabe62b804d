// The one-line input field editor: overwrite and insert, Left, Right, Home, End, Del and
// Backspace; the keys that leave the field are handed back to the caller. A field either
// runs on from the cursor as far as its text goes, or shows its text through a fixed
// number of cells that scroll with the cursor.
#include "ui/edit_line.h"

#include <algorithm>
#include <cstring>

#include "ascii.h"
#include "cp437.h"
#include "ui/console.h"
#include "ui/keys.h"

namespace {

// What a field holds and how it shows it.
struct Layout {
    int max_size;  // the longest text, in characters or, with utf8, in bytes of UTF-8
    bool utf8;
    int columns;   // cells that show the text; 0: as many as the text needs
};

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
    // Code page 437's letters and the extended keys keep their codes.
    bool ascii = code < 0x80;
    if (flags & kEditUpperCase) return ascii ? ascii_upper(static_cast<char>(code)) : code;
    if (flags & kEditLowerCase) return ascii ? ascii_lower(static_cast<char>(code)) : code;
    if (flags & kEditDigitsOnly)
        return (code >= '0' && code <= '9') || code == kKeyBackspace ? code : -1;
    return code;
}

// Overwrite takes the printable characters: the ASCII ones and every letter, sign and
// line of code page 437 above them; DEL (127) and the blank 255 are no key's character.
bool overwrite_takes(int code) {
    return (code >= 32 && code <= 126) || (code >= 128 && code <= 254);
}

// The text being edited, the position in it, and the cells that show it.
class Field {
public:
    Field(char* text, Layout layout, Attribute attribute)
        : text_(text), layout_(layout), attribute_(attribute) {
        // A longer text is cut to what the field holds.
        while (text_[length_] != '\0' && fits(size_ + size_of(text_[length_]))) {
            size_ += size_of(text_[length_]);
            ++length_;
        }
        text_[length_] = '\0';
    }

    // Shows the text from the cursor, which is the field's start; cells beyond the end
    // of the text are not painted.
    void show() {
        start_row_ = screen_cursor_row();
        start_col_ = screen_cursor_col();
        int shown = scrolls() ? std::min(length_, layout_.columns) : length_;
        for (int i = 0; i < shown; ++i) put_char(byte_at(i), attribute_);
        set_cursor(start_row_, start_col_);
    }

    void left() {
        if (position_ == 0) return;
        --position_;
        if (scrolls()) settle(0, 0);
        else move_columns(-1);
    }

    void right() {
        if (position_ == length_) return;
        ++position_;
        if (scrolls()) settle(0, 0);
        else move_columns(1);
    }

    void end() {
        if (length_ == 0) return;
        int columns = length_ - position_;
        position_ = length_;
        if (scrolls()) settle(0, 0);
        else move_columns(columns);
    }

    void home() {
        position_ = 0;
        if (scrolls()) settle(0, 0);
        else set_cursor(start_row_, start_col_);
    }

    void del() {
        if (position_ == length_) return;
        remove_at(position_);
        if (scrolls()) settle(position_, length_ + 1);
        else redraw_tail(text_ + position_, attribute_);
    }

    void backspace() {
        if (position_ == 0) return;
        --position_;
        remove_at(position_);
        if (scrolls()) {
            settle(position_, length_ + 1);
        } else {
            move_columns(-1);
            redraw_tail(text_ + position_, attribute_);
        }
    }

    void insert(int code) {
        // A NUL cannot be held inside the text.
        if (code == 0 || !fits(size_ + size_of(code))) return;
        std::memmove(text_ + position_ + 1, text_ + position_, length_ - position_ + 1);
        text_[position_] = static_cast<char>(code);
        size_ += size_of(code);
        ++length_;
        ++position_;
        if (scrolls()) {
            settle(position_ - 1, length_);
        } else {
            int row = screen_cursor_row(), col = screen_cursor_col();
            put_string(text_ + position_ - 1);
            set_cursor(row, col + 1);
        }
    }

    void overwrite(int code) {
        if (!overwrite_takes(code)) return;
        int replaced = position_ < length_ ? size_of(text_[position_]) : 0;
        if (!fits(size_ - replaced + size_of(code))) return;
        if (position_ == length_) {
            text_[position_ + 1] = '\0';
            ++length_;
        }
        text_[position_] = static_cast<char>(code);
        size_ += size_of(code) - replaced;
        ++position_;
        if (scrolls()) settle(position_ - 1, position_);
        else put_char(static_cast<unsigned char>(code), attribute_);
    }

private:
    bool scrolls() const { return layout_.columns > 0; }
    bool fits(int size) const { return size <= layout_.max_size; }
    unsigned char byte_at(int index) const { return static_cast<unsigned char>(text_[index]); }
    int size_of(int code) const {
        return layout_.utf8 ? cp437_utf8_size(static_cast<unsigned char>(code)) : 1;
    }

    void remove_at(int index) {
        size_ -= size_of(text_[index]);
        std::memmove(text_ + index, text_ + index + 1, length_ - index);
        --length_;
    }

    // The first character shown once the position has moved: no further from the last
    // view than the cursor needs, and never leaving cells empty that a longer text
    // could fill. At the end of the text the cursor may stand just past the cells.
    int settled_offset() const {
        int offset = std::min(offset_, std::max(0, length_ - layout_.columns));
        offset = std::min(offset, position_);
        int last_column = position_ == length_ ? layout_.columns : layout_.columns - 1;
        return std::max(offset, position_ - last_column);
    }

    // After the characters from `from` up to `to` changed (a text grown shorter gives
    // up cells, shown as spaces): scrolls to the cursor, paints what changed in view, or
    // every cell when the view moved, and puts the cursor at the position.
    void settle(int from, int to) {
        int offset = settled_offset();
        if (offset != offset_) {
            offset_ = offset;
            from = offset_;
            to = offset_ + layout_.columns;
        }
        from = std::max(from, offset_);
        to = std::min(to, offset_ + layout_.columns);
        if (from < to) {
            set_cursor(start_row_, start_col_ + from - offset_);
            for (int i = from; i < to; ++i) put_char(i < length_ ? byte_at(i) : ' ', attribute_);
        }
        set_cursor(start_row_, start_col_ + position_ - offset_);
    }

    char* text_;
    const Layout layout_;
    const Attribute attribute_;
    int length_ = 0;
    int size_ = 0;      // the text's size as the limit counts it
    int position_ = 0;  // index of the character under the cursor, 0 to length_
    int offset_ = 0;    // index of the first character shown, for a field that scrolls
    int start_row_ = 0;
    int start_col_ = 0;
};

KeyCode edit(char* text, Layout layout, Attribute attribute, int flags) {
    if (layout.max_size < 0) layout.max_size = 0;
    Field field(text, layout, attribute);
    const CursorShape entry_shape = screen_cursor_shape();
    if (insert_on()) set_screen_cursor_shape(exchanged(entry_shape));
    Attribute previous = set_attribute(attribute);
    field.show();

    KeyCode key;
    while (!ends_editing(key = read_key())) {
        if (key == kKeyOutsideCodePage) {
            // The character cannot be held, and a name without it would name another file.
            screen_bell();
            continue;
        }
        if (is_extended_key(key)) {
            switch (key) {
            case kKeyLeft: field.left(); break;
            case kKeyRight: field.right(); break;
            case kKeyDel: field.del(); break;
            case kKeyEnd: field.end(); break;
            case kKeyHome: field.home(); break;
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
        if (code == kKeyBackspace)
            field.backspace();
        else if (insert_on())
            field.insert(code);
        else
            field.overwrite(code);
    }

    set_attribute(previous);
    set_screen_cursor_shape(entry_shape);
    return key;
}

}  // namespace

KeyCode edit_line(char* text, int max_length, Attribute attribute, int flags) {
    return edit(text, Layout{max_length, false, 0}, attribute, flags);
}

KeyCode edit_scrolling_line(char* text, ScrollingField field, Attribute attribute, int flags) {
    return edit(text, Layout{field.max_utf8_bytes, true, std::max(field.columns, 1)}, attribute,
                flags);
}
