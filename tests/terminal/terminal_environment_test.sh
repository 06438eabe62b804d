# Terminals that are not the usual one: TERM unset, dumb or unknown; no UTF-8 locale;
# no colours; no line drawing; a window too small, and resized while running.
. "$(dirname "$0")/lib.sh"

# A terminal that can place the cursor and little else: no colours, no line drawing.
cat > "$WORK/plain.ti" <<'EOF'
scriblet-plain|cursor addressing and nothing more,
	am, cols#80, lines#24,
	bel=^G, bold=\E[1m, civis=\E[?25l, clear=\E[H\E[2J, cnorm=\E[?25h, cr=\r,
	cub1=^H, cud1=\n, cuf1=\E[C, cup=\E[%i%p1%d;%p2%dH, cuu1=\E[A, ed=\E[J,
	el=\E[K, home=\E[H, ind=\n, rev=\E[7m, rmcup=\E[?1049l, rmul=\E[24m,
	sgr0=\E[m, smcup=\E[?1049h, smul=\E[4m,
EOF
tic -o "$WORK/terminfo" "$WORK/plain.ti" 2>/dev/null || fail "tic could not compile the plain terminal"
PLAIN=(TERMINFO="$WORK/terminfo" TERM=scriblet-plain)

# Without a usable terminal the full screen does not start, and says why on
# standard error; nothing of the terminal is changed.
while IFS='|' read -r case why; do
    read -r -a vars <<<"$case"
    start "${vars[@]}" -- CUSTOMER.DBF
    expect_status 1 || continue
    grep -qF -- "$why" "$WORK/stderr" || fail "$case: stderr says $(cat "$WORK/stderr")"
    cmp -s "$RUN/stty.before" "$RUN/stty.after" || fail "$case: terminal modes changed"
    # The shell's line after the end: the pane has shown all the program wrote.
    wait_text SHELL-SCREEN-AFTER
    main_screen || fail "$case: left on the alternate screen"
done <<'EOF'
-u TERM|TERM is not set
TERM=|TERM is not set
TERM=dumb|"dumb" cannot place the cursor, so the full screen cannot start; scriblet-gen writes the procedure file without a screen
TERM=no-such-terminal-here|"no-such-terminal-here" (TERM) is not known here
EOF

# The main menu's frame: the environment, the frame's top and an item's row as tmux
# shows them, plain or with its escapes (the terminal's own line drawing is the
# letters l q k x of the alternate character set, switched in by ^N).
SO=$'\x0e'
while IFS='|' read -r capture case top item; do
    top=${top//^N/$SO}
    item=${item//^N/$SO}
    read -r -a vars <<<"${case//PLAIN/${PLAIN[*]}}"
    start "${vars[@]}" -- CUSTOMER.DBF
    wait_opening_screen || continue
    if [ "$capture" = escapes ]; then shown=$(screen -e); else shown=$(screen); fi
    grep -qF -- "$top" <<<"$shown" || fail "$case: no frame top \"$top\""
    grep -qF -- "$item" <<<"$shown" || fail "$case: no item row \"$item\""
    keys Escape
    expect_status 0 || echo "  ($case)"
    expect_terminal_restored || echo "  ($case)"
done <<'EOF'
escapes|LANG=C LC_ALL=C|^Nlqqqqqqq|^Nx
escapes|LANG=C LC_ALL=C TERM=xterm|^Nlqqqqqqq|^Nx
plain|LANG=C LC_ALL=C PLAIN|+-------Main Menu-------+|| Create Procedure File |
plain|PLAIN|╔═══════Main Menu═══════╗|║ Create Procedure File ║
EOF

ESC=$'\e'
# No colours: the monochrome scheme, its 0x70 screen shown in reverse video.
start "${PLAIN[@]}" -- CUSTOMER.DBF
wait_opening_screen
first=$(screen -e | sed -n 1p)
[ "$first" = "$ESC[7m" ] || fail "without colours row 0 is $(printf '%q' "$first")"
keys Escape
expect_status 0

# Too small: a notice broken at blanks, keys kept; large enough: the screen, and the
# kept keys acted on.
start -s 70x20 -- CUSTOMER.DBF
wait_text "at least 80 columns and 25 rows"
[ "$(row 1)" = "has 70 columns and 20 rows. Please make it larger." ] ||
    fail "the notice's second line is \"$(row 1)\""
screen_has "Main Menu" && fail "the menu was drawn on a terminal too small for it"
keys Down Down
tmux -L "$SOCKET" resize-window -x 80 -y 25
wait_opening_screen
wait_gone "at least 80 columns"
wait_text "Display Struct"
keys Enter
wait_text "Display Structure" || fail "keys typed while too small were lost"
keys Escape
wait_gone "Display Structure"

# Resized while running: the notice, then everything back as it was.
tmux -L "$SOCKET" resize-window -x 60 -y 25
wait_text "at least 80 columns and 25"
tmux -L "$SOCKET" resize-window -x 80 -y 25
wait_opening_screen
wait_text "║ Create Procedure File ║"
gone_text "at least 80 columns" || fail "the notice stayed after the resize"
keys Escape
expect_status 0
expect_terminal_restored

finish
