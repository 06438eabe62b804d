# Keys typed before the program has taken the terminal are kept, Enter included: the
# shell's modes turn Enter into a line feed as it is typed, and it is still Enter.
. "$(dirname "$0")/lib.sh"

# The program starts a moment after the pane, so the keys below arrive first.
real=$SCRIBLET
SCRIBLET=$WORK/late-start
printf '#!/bin/sh\nsleep 1\nexec %q "$@"\n' "$real" > "$SCRIBLET"
chmod +x "$SCRIBLET"

# At the name prompt: the name and Enter, then two Downs for the main menu.
start --
wait_text SHELL-SCREEN-BEFORE
typed CUSTOMER
keys Enter Down Down
wait_opening_screen
wait_text "Main Menu"
screen -e | grep -F "Display Struct" | grep -qF $'\e[97m' ||
    fail "the two Downs typed ahead did not reach the main menu"
keys Escape
expect_status 0
expect_terminal_restored

# With the name given: Enter typed ahead chooses the first item of the main menu.
start -- CUSTOMER.DBF
wait_text SHELL-SCREEN-BEFORE
keys Enter
wait_text "File creation completed"
keys Space Escape
expect_status 0
[ -s "$WORK/CUSTOMER.PRG" ] || fail "Enter typed ahead did not run the generation"
finish
