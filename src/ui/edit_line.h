// The one-line input field editor.
#pragma once

#include "ui/screen.h"

constexpr int kEditUpperCase = 1;
constexpr int kEditLowerCase = 2;
constexpr int kEditDigitsOnly = 4;

// Edits text (room for max_length + 1 bytes) in place at the cursor; returns the key
// that ended editing (Enter, Esc, Up, Down, PgUp or PgDn).
KeyCode edit_line(char* text, int max_length, Attribute attribute, int flags);
