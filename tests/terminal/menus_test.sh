#!/usr/bin/env bash
# The menus with the real program under tmux: main menu, options, a dialog that
# refuses a prefix and then takes one, back, the structure window, and Exit. Each stop
# is compared with the golden screen of the same moment where one exists.
set -u

. "$(dirname "$0")/require_terminal.sh"
: "${SCRIBLET:?the scriblet binary}" "${SOURCE_DIR:?the source tree}"

work=$(mktemp -d)
server="scriblet-menus-$$"
cleanup() {
    tmux -L "$server" kill-server >/dev/null 2>&1
    rm -rf "$work"
}
trap cleanup EXIT

cp "$SOURCE_DIR/examples/CUSTOMER.DBF" "$work/customer.dbf"
printf 'set -s escape-time 0\nset -g status off\n' >"$work/tmux.conf"
export LC_ALL=C.UTF-8
tmux -u -L "$server" -f "$work/tmux.conf" new-session -d -x 80 -y 25 -s walk \
    "cd '$work' && '$SCRIBLET' customer; echo \"exit status \$?\"; sleep 60"

pane() { tmux -L "$server" capture-pane -p -t walk; }
# The visible text without trailing blanks or trailing empty lines.
tidy() { sed -e 's/[[:space:]]*$//' | sed -e ':a' -e '/^\n*$/{$d;N;ba' -e '}'; }
keys() { tmux -L "$server" send-keys -t walk "$@"; }

fail() {
    echo "FAIL: $1"
    echo "--- the screen:"
    pane
    exit 1
}

# Polls until the check passes, for at most ten seconds.
poll() {
    for _ in $(seq 100); do
        "$@" && return 0
        sleep 0.1
    done
    return 1
}
wait_until() {
    local what=$1
    shift
    poll "$@" || fail "$what"
}

shows() { pane | grep -qF -- "$1"; }
lacks() { ! pane | grep -qF -- "$1"; }
# The first 25 lines of a golden screen are its characters.
matches_golden() {
    diff <(head -n 25 "$SOURCE_DIR/tests/golden/screens/$1.txt" | tidy) <(pane | tidy) >/dev/null
}

expect_text() { wait_until "screen shows \"$1\"" shows "$1"; }
expect_gone() { wait_until "\"$1\" left the screen" lacks "$1"; }
expect_golden() {
    if ! poll matches_golden "$1"; then
        echo "--- expected ($1):"
        head -n 25 "$SOURCE_DIR/tests/golden/screens/$1.txt"
        fail "screen differs from $1"
    fi
}

expect_text "Scriblet  Version 1.1"
expect_golden driver_main_menu_0

keys Down Enter
expect_golden driver_options_menu

keys Enter
expect_golden driver_dialog_0

# A hyphen is refused: the text comes back for editing, with no message.
keys x - Enter
expect_text "Enter variable prefix name: X-"
keys End BSpace _ Enter
expect_gone "Enter variable prefix name"
expect_golden driver_options_menu

# The dialog of the output name shows the name derived from the data file.
keys Down Down Enter
expect_text "Enter output filename: CUSTOMER.PRG"
keys Escape
expect_gone "Enter output filename"

keys Escape
expect_gone "Options menu"
expect_golden driver_main_menu_0

keys Down Down Enter
expect_text "Display Structure"
expect_text "Structure for database: CUSTOMER.DBF"
expect_text "NAME"
# Eleven fields: one page, then one key ends the display.
keys Space
expect_gone "Display Structure"
expect_golden driver_main_menu_0

keys Up Enter
expect_text "exit status 0"
expect_gone "Main Menu"
echo "menus walk passed"
