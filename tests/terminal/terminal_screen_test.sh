# The full screen on a real terminal: the opening screen's cells and colours in both
# schemes, code page 437 box lines as Unicode, the insert cursor, and a clean exit with
# an alternate screen and without one.
. "$(dirname "$0")/lib.sh"

ESC=$'\e'

# scheme: switch, SGR of the blank screen attribute, SGR of the title's foreground.
# Colour: 0x37 is light grey on cyan, 0x3F bright white on it. Monochrome: 0x70 is
# black on light grey, 0x78 dark grey on it.
# In the table '^' stands for Esc.
while read -r name switch screen_sgr title_sgr; do
    [ "$switch" = none ] && switch=""
    screen_sgr=${screen_sgr//^/$ESC}
    title_sgr=${title_sgr//^/$ESC}
    start -- $switch CUSTOMER.DBF
    wait_opening_screen || continue
    coloured=$(screen -e)
    # Row 0 is blank in the screen attribute from column 0 to 79.
    first=$(printf '%s\n' "$coloured" | sed -n 1p)
    [ "$first" = "$screen_sgr" ] || fail "$name: row 0 is $(printf '%q' "$first")"
    [ -z "$(row 0 | tr -d ' ')" ] || fail "$name: row 0 is not blank"
    # The title is on row 24, in the title attribute, over the screen attribute.
    title=$(printf '%s\n' "$coloured" | sed -n 25p)
    case "$title" in
    *"$title_sgr"'Scriblet  Version '*'  Procedure files for dBase III data files'*) ;;
    *) fail "$name: title row is $(printf '%q' "$title")" ;;
    esac
    # Rows 11 to 23 lie under no window: blank in the screen attribute.
    for r in 11 16 23; do
        [ -z "$(row $r | tr -d ' ')" ] || fail "$name: row $r is not blank"
    done
    # The main menu's frame is the double line of code page 437, shown as Unicode.
    screen_has "╔═══════Main Menu═══════╗" || fail "$name: no double-line frame"
    screen_has "╚═══════════════════════╝" || fail "$name: no bottom of the frame"
    screen_has "║ Create Procedure File ║" || fail "$name: no menu item in its frame"
    keys Escape
    expect_status 0
    expect_terminal_restored
done <<'EOF'
colour none ^[37m^[46m ^[97m
mono -M ^[30m^[47m ^[90m
EOF

# A terminal without an alternate screen: the end clears it and leaves the cursor at
# row 1, column 1, where the shell's next line then begins.
for term in vt100 linux; do
    start TERM=$term -- CUSTOMER.DBF
    wait_opening_screen || continue
    keys Escape
    expect_status 0 || continue
    wait_text SHELL-SCREEN-AFTER || continue
    left=$(screen | tidy)
    [ "$left" = $'\n SHELL-SCREEN-AFTER' ] || fail "$term: the end left \"$left\""
    cmp -s "$RUN/stty.before" "$RUN/stty.after" || fail "$term: terminal modes changed"
done

# The insert cursor: a block while Insert is on, the underline otherwise, in a dialog.
start -- CUSTOMER.DBF
wait_opening_screen
keys Down Enter
wait_text "Options menu"
keys Enter
wait_text "Enter variable prefix name:"
record_bytes
keys IC
wait_until bytes_have "$ESC[1 q" || fail "Ins did not make the cursor a block"
: > "$WORK/bytes"
keys IC
wait_until bytes_have "$ESC[3 q" || fail "a second Ins did not bring the underline back"
# Typed in insert mode: the character goes in before the old text.
keys IC Home X
wait_text "XM" || fail "insert mode did not insert"
keys Enter
wait_gone "Enter variable prefix name:"
keys Escape
wait_gone "Options menu"
keys Escape
expect_status 0
expect_terminal_restored

finish
