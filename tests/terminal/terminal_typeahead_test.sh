# Keys typed before the program has taken the terminal are kept, Enter included: the
# shell's modes turn Enter into a line feed as it is typed, and it is still Enter.
. "$(dirname "$0")/lib.sh"

# The program starts once the keys below have been typed and echoed by the shell's
# modes: only then is it let go, so they surely arrive first.
real=$SCRIBLET
SCRIBLET=$WORK/late-start
go=$ROOT/go
printf '#!/bin/sh\nuntil [ -e %q ]; do sleep 0.05; done\nexec %q "$@"\n' "$go" "$real" > "$SCRIBLET"
chmod +x "$SCRIBLET"
cursor_row_is() { [ "$(tmux -L "$SOCKET" display -p '#{cursor_y}' 2>/dev/null)" = "$1" ]; }
highlighted_display_struct() { screen -e | grep -F "Display Struct" | grep -qF $'\e[97m'; }

# At the name prompt: the name and Enter, then two Downs for the main menu.
rm -f "$go"
start --
wait_text SHELL-SCREEN-BEFORE
typed CUSTOMER
keys Enter Down Down
wait_text "^[[B^[[B" || finish
touch "$go"
wait_opening_screen
wait_text "Main Menu"
wait_until highlighted_display_struct || fail "the two Downs typed ahead did not reach the main menu"
keys Escape
expect_status 0
expect_terminal_restored

# With the name given: Enter typed ahead chooses the first item of the main menu.
rm -f "$go"
start -- CUSTOMER.DBF
wait_text SHELL-SCREEN-BEFORE
keys Enter
# Echoed, Enter has taken the cursor below the shell's line.
wait_until cursor_row_is 2 || finish
touch "$go"
wait_text "File creation completed"
# The example's hazards: the mend declined.
keys Space
wait_text "Write it mended?"
keys n Escape
expect_status 0
[ -s "$WORK/CUSTOMER.PRG" ] || fail "Enter typed ahead did not run the generation"
finish
