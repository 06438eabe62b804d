// The scripted backend: keys from a list, the grid read back. Running out of keys
// throws ScriptExhausted, so no modal loop can hang a test or a fuzz run.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "ui/screen.h"

struct ScriptExhausted {};

// Fresh grid, attribute, window table and an empty key list; the script backend
// installed, video mode 3.
void ui_reset();
// The scripted backend itself, for a platform that hands it out.
Backend& script_backend();

void script_keys(std::initializer_list<KeyCode> keys);
void script_text(std::string_view text);  // each byte as one key
int keys_left();
int bell_count();
int present_count();

// Called at each key read, before the key is taken: the screen as the user sees it
// while the program waits (a box that is gone again once the key is read).
void script_on_key(std::function<void()> hook);
// The cursor shape at each key read so far, in order.
const std::vector<CursorShape>& shapes_at_keys();

// Row text as code page 437 bytes (80 of them), and one cell's attribute.
std::string row_text(int row);
Attribute attr_at(int row, int col);

// The whole grid: 25 lines of characters (UTF-8), a blank line, 25 lines of
// attributes (two hex digits a cell), and the cursor's row, column and shape.
std::string screen_dump();
