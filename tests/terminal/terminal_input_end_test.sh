# Keyboard input that ends (the terminal's other side closed): the program ends with
# status 1 at the name prompt, in the full screen and with keys held back on a window
# too small, and never spins; with standard error closed nothing lands in the data file.
. "$(dirname "$0")/lib.sh"

command -v python3 >/dev/null 2>&1 || { echo "python3 is not installed: skipped"; exit 77; }

before=$(cksum < "$WORK/CUSTOMER.DBF")
while IFS='|' read -r moment wanted options args; do
    read -r -a arguments <<<"$args"
    read -r -a switches <<<"$options"
    result=$(python3 "$(dirname "$0")/input_end.py" "$SCRIBLET" "$WORK" "$wanted" "$LIMIT" \
        "${switches[@]+"${switches[@]}"}" -- "${arguments[@]+"${arguments[@]}"}")
    [ "$result" = 1 ] || fail "input ended at the $moment: $result"
    [ "$(cksum < "$WORK/CUSTOMER.DBF")" = "$before" ] || fail "the data file changed at the $moment"
done <<'EOF_CASES'
name prompt|Enter Dbase data file name: ||
main menu|Create Procedure File||CUSTOMER.DBF
window too small, a key held back|Scriblet needs a|--size 20x5 --key x|CUSTOMER.DBF
main menu, standard error closed|Create Procedure File|--close-stderr|CUSTOMER.DBF
window too small, standard error closed|Scriblet needs a|--size 20x5 --key x --close-stderr|CUSTOMER.DBF
EOF_CASES

finish
