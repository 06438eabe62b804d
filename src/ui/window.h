// Pop-up windows with borders, shadows and saved backgrounds, and the rectangle
// operations they are made of.
#pragma once

#include "ui/screen.h"

using WindowHandle = int;  // slot 0 to 9; -1 failed
constexpr int kWindowSlots = 10;
constexpr Attribute kWindowAttribute = 255;  // "the window's own attribute"

// open_window's border and shadow.
constexpr int kNoBorder = 0;
constexpr int kSingleLine = 1;
constexpr int kDoubleLine = 2;
constexpr int kNoShadow = 0;
constexpr int kShadow = 1;

WindowHandle open_window(int top, int left, int bottom, int right, Attribute attribute,
                         int border, int shadow);
int close_window(WindowHandle handle);
int window_print(WindowHandle handle, const char* text, int row, int col, Attribute attribute);
int window_title(WindowHandle handle, const char* text, Attribute attribute);
int scroll_window(WindowHandle handle, int lines);
int window_height(WindowHandle handle);
int draw_box(int top, int left, int bottom, int right, Attribute attribute, int double_line);
void clear_region(int top, int left, int bottom, int right, Attribute attribute);
void save_region(int top, int left, int bottom, int right, unsigned char* buffer,
                 Attribute attribute);
void restore_region(int top, int left, int bottom, int right, const unsigned char* buffer);

// Frees every slot (for tests).
void window_reset();
