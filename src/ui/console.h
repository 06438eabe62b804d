// Console primitives: the current attribute, the cursor, text at the cursor, keys.
#pragma once

#include "ui/screen.h"

Attribute set_attribute(Attribute attribute);  // returns the previous attribute
void put_char(unsigned char character, Attribute attribute);
void put_string(const char* text);  // in the current attribute
KeyCode read_key();
int is_extended_key(KeyCode key);
void set_cursor(int row, int col);
void hide_cursor();  // row 26, column 81: off the screen
int get_video_mode();
void clear_screen(Attribute attribute);
void fill_screen(Attribute attribute, int pattern);  // 0 blanks, 1-3 the shades B0h-B2h

// Console text output, the stand-in for standard output at the cursor: each character
// goes by teletype, so it keeps the attribute of the cell it lands in.
void console_write(const char* text);

// Back to program start: current attribute 0 (for tests; the grid is screen_reset's).
void console_reset();
