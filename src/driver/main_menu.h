// The main menu and the options menu with its five dialogs.
#pragma once

#include "driver/screen_state.h"

// The background with the title line at the foot: what every window opens over.
void paint_opening_screen(const ColourScheme& colours);

// Runs until "Exit" or Esc, then closes the main window.
void main_menu_loop();
// Runs until Esc in the options menu, then closes the options window.
void options_menu();
// The dialog of one options menu item (0 to 4): returns once the value is accepted.
void option_dialog(int index);
