# The command line and the environment with the real program: an unknown switch is a
# usage error, "--" ends the switches, the last message ends its line, NO_COLOR draws
# without a colour sequence, and ESCDELAY sets how long an Esc waits for the rest.
. "$(dirname "$0")/lib.sh"

USAGE_HINT="Try 'scriblet --help' for more information."

# Unknown switches: the two lines on standard error, status 2, nothing else.
while IFS='|' read -r args named; do
    read -r -a arguments <<<"$args"
    (cd "$WORK" && "$SCRIBLET" "${arguments[@]}" </dev/null >"$WORK/out" 2>"$WORK/err")
    status=$?
    [ "$status" = 2 ] || fail "$args: status $status"
    printf "scriblet: unknown option '%s'\n%s\n" "$named" "$USAGE_HINT" | cmp -s - "$WORK/err" ||
        fail "$args: standard error is $(cat "$WORK/err")"
    [ -s "$WORK/out" ] && fail "$args: wrote $(cat "$WORK/out")"
done <<'EOF_CASES'
--bogus|--bogus
-h|-h
-x CUSTOMER.DBF|-x
CUSTOMER.DBF -Mono|-Mono
-x -- CUSTOMER.DBF|-x
EOF_CASES

# After "--" a name may begin with "-".
cp "$WORK/CUSTOMER.DBF" "$WORK/-CUST.DBF"
start -- -- -cust
wait_opening_screen
keys Escape
expect_status 0

# The last message ends its line: the shell's next line starts in column 0.
start -- -M -M
expect_status 1
wait_text SHELL-SCREEN-AFTER
screen | grep -qx "Must specify filename *" || fail "no line of its own for the message"
screen | grep -q "^SHELL-SCREEN-AFTER" || fail "the shell's next line does not start in column 0"

# NO_COLOR: the monochrome scheme in reverse video, and no colour sequence at all;
# set but empty, it asks for nothing.
SGR_COLOUR=$'\e\\[([0-9]*;)*(3[0-9]|4[0-9]|9[0-7]|10[0-7])(;[0-9]*)*m'
start NO_COLOR=1 -- CUSTOMER.DBF
record_bytes
wait_opening_screen
keys Down Enter
wait_text "Options menu"
first=$(screen -e | sed -n 1p)
[ "$first" = $'\e[7m' ] || fail "NO_COLOR: row 0 is $(printf '%q' "$first")"
grep -aqE "$SGR_COLOUR" "$WORK/bytes" && fail "NO_COLOR: a colour sequence was sent"
keys Escape Escape
expect_status 0
expect_terminal_restored
start NO_COLOR= -- CUSTOMER.DBF
record_bytes
wait_opening_screen
keys Down
wait_until bytes_have "Change options" || fail "NO_COLOR empty: nothing redrawn"
grep -aqE "$SGR_COLOUR" "$WORK/bytes" || fail "NO_COLOR empty: no colours"
keys Escape
expect_status 0

# ESCDELAY: the arrow's bytes 0.3 s apart, far from both delays, so that a busy
# machine's lateness cannot move the gap past either. Waiting 2000 ms, it is Down, so
# Enter opens the options menu; with the usual 25 ms, or a value that is not taken
# (one misread as 2000 would show), the lone Esc leaves the main menu and the program.
slow_down() { keys Escape; sleep 0.3; typed "[B"; }
start ESCDELAY=2000 -- CUSTOMER.DBF
wait_opening_screen
slow_down
keys Enter
wait_text "Options menu" || fail "ESCDELAY=2000: the slow arrow was not Down"
keys Escape Escape
expect_status 0
for value in unset 25 abc 5001 -2000 2000ms ""; do
    if [ "$value" = unset ]; then start -- CUSTOMER.DBF; else start "ESCDELAY=$value" -- CUSTOMER.DBF; fi
    wait_opening_screen
    slow_down
    expect_status 0 || echo "  (ESCDELAY $value)"
done
# 0: an Esc is Esc at once, and a whole sequence is still its key.
start ESCDELAY=0 -- CUSTOMER.DBF
wait_opening_screen
keys Down Enter
wait_text "Options menu" || fail "ESCDELAY=0: Down was not Down"
keys Escape Escape
expect_status 0

finish
