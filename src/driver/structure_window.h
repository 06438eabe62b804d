// "Display Struct": the data file's structure in its own window, a page of thirteen
// fields at a time.
#pragma once

#include "settings/run_state.h"

constexpr int kStructurePageRows = 13;
constexpr int kStructureNameShown = 20;  // the window shows this many of a longer name

// The structure inside its own window, closed afterwards.
void show_structure_window();

// Shows the structure inside the open structure window, waiting for a key after each
// full page and once at the end.
void display_structure(const RunState& run);
