#!/usr/bin/env bash
# The menus with the real program under tmux: main menu, options, a dialog that
# refuses a prefix and then takes one, back, the structure window, and Exit. Each stop
# is compared with the golden screen of the same moment where one exists.
. "$(dirname "$0")/lib.sh"

start -- customer
wait_text "Scriblet  Version 1.1" || finish
expect_golden driver_main_menu_0 || finish

keys Down Enter
expect_golden driver_options_menu || finish

keys Enter
expect_golden driver_dialog_0 || finish

# A hyphen is refused: the text comes back for editing, with no message.
keys x - Enter
wait_text "Enter variable prefix name: X-" || finish
keys End BSpace _ Enter
wait_gone "Enter variable prefix name" || finish
expect_golden driver_options_menu || finish

# The dialog of the output name shows the name derived from the data file.
keys Down Down Enter
wait_text "Enter output filename: CUSTOMER.PRG" || finish
keys Escape
wait_gone "Enter output filename" || finish

keys Escape
wait_gone "Options menu" || finish
expect_golden driver_main_menu_0 || finish

keys Down Down Enter
wait_text "Display Structure" || finish
wait_text "Structure for database: CUSTOMER.DBF" || finish
wait_text "NAME" || finish
# Eleven fields: one page, then one key ends the display.
keys Space
wait_gone "Display Structure" || finish
expect_golden driver_main_menu_0 || finish

keys Up Enter
expect_status 0
wait_gone "Main Menu"
expect_terminal_restored
finish
