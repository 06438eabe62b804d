// Vertical menu selection.
#pragma once

#include "ui/screen.h"

// items: strings ended by an empty string. Returns the index chosen with Enter, -1 on Esc.
int menu_select(const char* const* items, Attribute normal, Attribute highlight, int row,
                int col);
