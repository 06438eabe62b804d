# "Create Procedure File" with the real program: the file it writes for the example is
# the golden one, byte for byte; a second run asks before it replaces it, and "n"
# keeps it.
. "$(dirname "$0")/lib.sh"

golden="$SOURCE_DIR/tests/golden/prg/customer.prg"

start -- CUSTOMER.DBF
wait_opening_screen
keys Enter
wait_text "File creation completed" || finish
cmp -s "$WORK/CUSTOMER.PRG" "$golden" || fail "CUSTOMER.PRG differs from $golden"
keys Space
wait_gone "File creation completed"

# Again: the file is there now, so the run asks; any answer but Y or y keeps it.
printf 'kept\r\n' > "$WORK/CUSTOMER.PRG"
keys Enter
wait_text "Output file already exists, delete it?"
keys n
wait_text "File not created"
keys Space
wait_gone "File not created"
[ "$(cat "$WORK/CUSTOMER.PRG")" = "$(printf 'kept\r')" ] || fail "the answer n did not keep the file"

# And y replaces it with the whole file again.
keys Enter
wait_text "Output file already exists, delete it?"
keys y
wait_text "File creation completed"
cmp -s "$WORK/CUSTOMER.PRG" "$golden" || fail "the replaced CUSTOMER.PRG differs from $golden"
keys Space Escape
expect_status 0
expect_terminal_restored
finish
