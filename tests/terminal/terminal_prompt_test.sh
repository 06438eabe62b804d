# The name prompt on the shell's own screen: the prompt and the name stay there once
# the program has gone on or ended, ü is taken and € rings, a long name wraps and is
# edited in place, a paste is absorbed at once, and without a terminal the program says
# why it cannot ask.
. "$(dirname "$0")/lib.sh"

ESC=$'\e'

# Typed, taken, and still there after the full screen has come and gone.
start --
wait_text "Enter Dbase data file name:"
record_bytes
keys IC
wait_until bytes_have "$ESC[1 q" || fail "Ins at the prompt did not make the cursor a block"
keys IC
typed "customer"
wait_text "Enter Dbase data file name: customer"
keys Enter
wait_opening_screen
keys Escape
expect_status 0
expect_terminal_restored
[ "$(row 1)" = "Enter Dbase data file name: customer" ] || fail "the prompt line became $(row 1)"
[ "$(row 2)" = "SHELL-SCREEN-AFTER" ] || fail "the next line is $(row 2)"

# A letter above 127 typed in overwrite mode is taken, so über names über.dbf and not
# ber.dbf; a character that code page 437 lacks rings the bell and leaves the name alone.
cp "$WORK/CUSTOMER.DBF" "$WORK/über.dbf"
printf 'not a data file' > "$WORK/ber.dbf"
start --
wait_text "Enter Dbase data file name:"
record_bytes
typed "ü€ber"
wait_until bytes_have $'\a' || fail "a character outside code page 437 did not ring the bell"
wait_text "Enter Dbase data file name: über"
keys Enter
wait_opening_screen
keys Escape
expect_status 0
rm -f "$WORK/über.dbf" "$WORK/ber.dbf"

# A name longer than the row: it wraps, and edits at its end show where they are.
long=$(printf 'A%.0s' $(seq 1 60))XYZ
start --
wait_text "Enter Dbase data file name:"
typed "$long"
joined_has() { screen -J | grep -qF -- "$1"; }
wait_until joined_has "name: $long" || fail "the long name is not shown"
keys BSpace
wait_until eval '! joined_has XYZ && joined_has "name: ${long%Z}"' || fail "Backspace at the end"
keys Enter
expect_status 1
# The pane may show the message a moment after the program has ended.
wait_until joined_has "error accessing ${long%Z}.DBF" || fail "the long name was not taken"

# Thousands of pasted characters: the field stops at 63 and the rest is absorbed.
pasted=$(printf 'abcdefghij%.0s' $(seq 1 500))
start --
wait_text "Enter Dbase data file name:"
typed "$pasted"
keys Enter
expect_status 1
expect_terminal_restored
cut=$(printf '%s' "$pasted" | cut -c1-63 | tr a-z A-Z)
screen -J | grep -qF "error accessing $cut.DBF" || fail "the pasted name was not cut at 63"

# Esc on an empty name.
start --
wait_text "Enter Dbase data file name:"
keys Escape
expect_status 1
expect_terminal_restored
wait_text "Must specify filename"

# No terminal: nothing to ask on, nothing to draw on; the reason on standard error.
while IFS='|' read -r args why; do
    read -r -a arguments <<<"$args"
    (cd "$WORK" && "$SCRIBLET" "${arguments[@]+"${arguments[@]}"}" < /dev/null > "$WORK/out" 2> "$WORK/err")
    status=$?
    [ "$status" = 1 ] || fail "without a terminal ($args): status $status"
    grep -qF -- "$why" "$WORK/err" || fail "without a terminal ($args): $(cat "$WORK/err")"
done <<'EOF_CASES'
|no terminal to ask for the data file name on
CUSTOMER.DBF|the full screen needs a terminal
EOF_CASES

finish
