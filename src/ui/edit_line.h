// The one-line input field editor.
#pragma once

#include "ui/screen.h"

constexpr int kEditUpperCase = 1;
constexpr int kEditLowerCase = 2;
constexpr int kEditDigitsOnly = 4;

// Edits text (room for max_length + 1 bytes) in place at the cursor; returns the key
// that ended editing (Enter, Esc, Up, Down, PgUp or PgDn).
KeyCode edit_line(char* text, int max_length, Attribute attribute, int flags);

// A field whose text may be longer than the cells that show it. The limit counts the
// bytes the text takes as UTF-8, as a name takes them on the file system; `columns`
// cells show the text, scrolled so that the cursor stays in view.
struct ScrollingField {
    int max_utf8_bytes;
    int columns;
};

// As edit_line, on a field that scrolls; text has room for max_utf8_bytes + 1 bytes.
// A text that fits in the cells shows and edits as edit_line shows and edits it; at the
// end of a longer one the cursor stands just past the cells, as at the end of a full
// edit_line field.
KeyCode edit_scrolling_line(char* text, ScrollingField field, Attribute attribute, int flags);
