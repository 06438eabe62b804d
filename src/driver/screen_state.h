// What only the interactive program keeps of a run: how its screens look, chosen at
// start-up. The run's own records (settings/run_state.h) hold nothing of the screen.
#pragma once

#include "ui/screen.h"

struct ColourScheme {
    Attribute screen_attr;
    Attribute title_attr;
    Attribute main_attr;
    Attribute main_highlight_attr;
    Attribute options_attr;
    Attribute options_highlight_attr;
    Attribute dialog_attr;
};

constexpr ColourScheme kColourScheme{0x37, 0x3F, 0x17, 0x1F, 0x47, 0x4F, 0x17};
constexpr ColourScheme kMonochromeScheme{0x70, 0x78, 0x07, 0x0F, 0x07, 0x0F, 0x70};

// Monochrome in video mode 7 or with the switch; colour otherwise.
const ColourScheme& choose_colours(int video_mode, bool mono_switch);

struct ScreenState {
    ColourScheme colours = kColourScheme;
    int structure_row = 2;  // origin of the structure display
    int structure_column = 32;
};

// The screens of this process's one run.
ScreenState& screen_state();
