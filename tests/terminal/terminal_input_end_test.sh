# Keyboard input that ends (the terminal's other side closed): the program ends with
# status 1 at the name prompt and in the full screen, and never spins.
. "$(dirname "$0")/lib.sh"

command -v python3 >/dev/null 2>&1 || { echo "python3 is not installed: skipped"; exit 77; }

while IFS='|' read -r moment wanted args; do
    read -r -a arguments <<<"$args"
    result=$(python3 "$(dirname "$0")/input_end.py" "$SCRIBLET" "$WORK" "$wanted" "$LIMIT" \
        "${arguments[@]+"${arguments[@]}"}")
    [ "$result" = 1 ] || fail "input ended at the $moment: $result"
done <<'EOF_CASES'
name prompt|Enter Dbase data file name: |
main menu|Create Procedure File|CUSTOMER.DBF
EOF_CASES

finish
