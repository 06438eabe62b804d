// The interactive program's screen state and its colour scheme.
#include "driver/screen_state.h"

const ColourScheme& choose_colours(int video_mode, bool mono_switch) {
    return video_mode == 7 || mono_switch ? kMonochromeScheme : kColourScheme;
}

ScreenState& screen_state() {
    static ScreenState state;
    return state;
}
