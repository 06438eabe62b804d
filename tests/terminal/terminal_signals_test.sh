# Signals on a real terminal: each ending signal (the real-time ones included) at the
# name prompt, in a menu and in a dialog ends the program by that signal, with the
# shell's screen and modes back; one ignored from the start stays ignored;
# the signal keys keep their meaning; a stop gives the terminal back and a continue
# repaints the whole screen.
. "$(dirname "$0")/lib.sh"

# Brings the program to a moment: the name prompt, the main menu, or a dialog.
reach() {
    case "$1" in
    prompt)
        start -- "${@:2}"
        wait_text "Enter Dbase data file name:" ;;
    menu)
        start -- "${@:2}" CUSTOMER.DBF
        wait_opening_screen && keys Down && wait_text "Main Menu" ;;
    dialog)
        start -- "${@:2}" CUSTOMER.DBF
        wait_opening_screen && keys Down Enter && wait_text "Options menu" &&
            keys Down Enter && wait_text "Enter procedure prefix name:" ;;
    esac
}

# signal, its number, the moment.
while read -r signal number moment; do
    reach "$moment" || continue
    kill -"$signal" "$(program_pid)"
    expect_status $((128 + number)) || { echo "  ($signal at the $moment)"; continue; }
    expect_terminal_restored || echo "  ($signal at the $moment)"
done <<'EOF'
TERM 15 menu
TERM 15 prompt
TERM 15 dialog
INT 2 prompt
INT 2 menu
INT 2 dialog
HUP 1 prompt
HUP 1 menu
HUP 1 dialog
QUIT 3 prompt
QUIT 3 menu
QUIT 3 dialog
USR1 10 menu
USR2 12 dialog
ALRM 14 menu
VTALRM 26 menu
PROF 27 prompt
TRAP 5 menu
SYS 31 menu
XCPU 24 dialog
ABRT 6 menu
IO 29 menu
RTMIN 34 menu
RTMIN+5 39 prompt
RTMAX 64 dialog
EOF

# A signal ignored when the program starts (HUP under nohup, INT and QUIT in a
# background job) stays ignored: the program goes on taking keys and leaves as usual.
for signal in HUP INT QUIT; do
    start -i "$signal" -- CUSTOMER.DBF
    wait_opening_screen || continue
    kill -"$signal" "$(program_pid)"
    keys Down Enter
    wait_text "Options menu" || { echo "  ($signal ignored from the start)"; continue; }
    keys Escape Escape
    expect_status 0 || echo "  ($signal ignored from the start)"
    expect_terminal_restored
done

# At the name prompt the line stays in the scrollback; the shell's next line starts
# below it.
reach prompt
typed "cust"
wait_text "Enter Dbase data file name: cust"
kill -TERM "$(program_pid)"
expect_status 143
wait_text SHELL-SCREEN-AFTER
[ "$(row 1)" = "Enter Dbase data file name: cust" ] || fail "the prompt line is $(row 1)"
# Bash reports the signal on the next line, then the script goes on below that.
[ "$(screen | grep -n SHELL-SCREEN-AFTER | cut -d: -f1)" -gt 2 ] || fail "the shell wrote over the line"

# The terminal's own keys: Ctrl+C interrupts, Ctrl+\ quits, and the program never
# sees them as keys.
while read -r key number moment; do
    start -j -- CUSTOMER.DBF
    wait_opening_screen || continue
    [ "$moment" = dialog ] && keys Down Enter && wait_text "Options menu" &&
        keys Enter && wait_text "Enter variable prefix name:"
    keys "$key"
    expect_status $((128 + number)) || { echo "  ($key in the $moment)"; continue; }
    expect_terminal_restored
done <<'EOF'
C-c 2 menu
C-\ 3 dialog
EOF

# Stop and continue: the shell's screen and modes while stopped, then the program's
# modes and every cell back, and it goes on taking keys.
start -- CUSTOMER.DBF
wait_opening_screen
before=$(cat "$RUN/stty.before")
running_modes=$(pane_modes)
kill -TSTP "$(program_pid)"
wait_until main_screen || fail "the alternate screen was kept while stopped"
wait_text SHELL-SCREEN-BEFORE
# The screen goes back a moment before the modes do.
wait_until modes_are "$before" || fail "the shell's modes were not back while stopped: $(pane_modes)"
kill -CONT "$(program_pid)"
wait_until alternate_screen || fail "no alternate screen after continuing"
wait_opening_screen
wait_text "║ Create Procedure File ║"
wait_until modes_are "$running_modes" || fail "the program's modes were not back: $(pane_modes)"
keys Escape
expect_status 0
expect_terminal_restored

finish
