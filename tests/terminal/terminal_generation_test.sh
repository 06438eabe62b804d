# "Create Procedure File" with the real program: the file it writes for the example is
# the golden one, byte for byte; a second run asks before it replaces it, and "n"
# keeps it. The example's hazards are counted as scriblet-gen --check counts them and
# the mend offered: "N" leaves the bytes scriblet-gen writes, "Y" those of
# scriblet-gen --mend.
. "$(dirname "$0")/lib.sh"

golden="$SOURCE_DIR/tests/golden/prg/customer.prg"
: "${SCRIBLET_GEN:?SCRIBLET_GEN names the batch program}"

# The file as scriblet-gen writes it for the same table, with these options.
same_as_gen() {
    (cd "$WORK" && "$SCRIBLET_GEN" "$@" -o - CUSTOMER.DBF 2>/dev/null) | cmp -s - "$WORK/CUSTOMER.PRG"
}
# The warnings scriblet-gen --check gives, with these options, one a line.
check_count() { (cd "$WORK" && "$SCRIBLET_GEN" --check "$@" CUSTOMER.DBF | wc -l); }
warnings=$(check_count)
left=$(check_count --mend)
[ "$warnings" -gt 0 ] && [ "$left" -gt 0 ] || fail "the example has no hazards for the test: $warnings, $left"
question="Warnings: $warnings. Write it mended? (Y/N)"

start -- CUSTOMER.DBF
wait_opening_screen
keys Enter
wait_text "File creation completed" || finish
cmp -s "$WORK/CUSTOMER.PRG" "$golden" || fail "CUSTOMER.PRG differs from $golden"
keys Space
wait_text "$question" || finish
keys n
wait_gone "$question"
same_as_gen || fail "after N the file is not scriblet-gen's"

# Again: the file is there now, so the run asks; any answer but Y or y keeps it.
printf 'kept\r\n' > "$WORK/CUSTOMER.PRG"
keys Enter
wait_text "Output file already exists, delete it?"
keys n
wait_text "File not created"
keys Space
wait_gone "File not created"
[ "$(cat "$WORK/CUSTOMER.PRG")" = "$(printf 'kept\r')" ] || fail "the answer n did not keep the file"

# And y replaces it with the whole file again; then Y to the mend writes it mended and
# tells what the mend leaves.
keys Enter
wait_text "Output file already exists, delete it?"
keys y
wait_text "File creation completed"
cmp -s "$WORK/CUSTOMER.PRG" "$golden" || fail "the replaced CUSTOMER.PRG differs from $golden"
keys Space
wait_text "$question"
keys y
wait_gone "$question"
wait_text "File creation completed"
same_as_gen --mend || fail "after Y the file is not scriblet-gen --mend's"
keys Space
wait_text "Not mended: $left (--check --mend)"
keys Space
wait_gone "Not mended"

# The answer held for that run only: the next one offers the mend again.
keys Enter
wait_text "Output file already exists, delete it?"
keys y
wait_text "File creation completed"
keys Space
wait_text "$question" || fail "the next run did not ask again"
keys n
wait_gone "$question"
same_as_gen || fail "the next run did not write the file unmended"
keys Escape
expect_status 0
expect_terminal_restored
finish
