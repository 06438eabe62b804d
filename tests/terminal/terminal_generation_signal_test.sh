# Each ending signal during a generation run: the program ends by that signal with the
# terminal restored, the half-written temporary file is removed, and the procedure file
# that was there before is untouched.
. "$(dirname "$0")/lib.sh"

# A format file large enough that the run is still writing when the signal comes.
line="@ 3,20 GET CUSTOMER->NAME PICTURE '@!'"
yes "$line" | head -c 80000000 > "$WORK/CUSTOMER.FMT"
printf 'the old procedure file\r\n' > "$WORK/CUSTOMER.PRG"
old_sum=$(cksum < "$WORK/CUSTOMER.PRG")

temporary_file_there() { compgen -G "$WORK/.scriblet-*" >/dev/null; }

while read -r signal number; do
    start -- CUSTOMER.DBF
    wait_opening_screen || continue
    keys Enter
    wait_text "Output file already exists, delete it?" || continue
    keys y
    if ! wait_until temporary_file_there; then
        fail "no temporary file appeared while writing ($signal)"
        continue
    fi
    kill -"$signal" "$(program_pid)"
    expect_status $((128 + number)) || { echo "  ($signal during a generation run)"; continue; }
    expect_terminal_restored || echo "  ($signal during a generation run)"
    temporary_file_there && fail "the temporary file was left behind ($signal)"
    [ "$(cksum < "$WORK/CUSTOMER.PRG")" = "$old_sum" ] ||
        fail "the old procedure file changed ($signal)"
done <<'LIST'
TERM 15
INT 2
HUP 1
QUIT 3
USR1 10
ALRM 14
XCPU 24
RTMIN 34
LIST

finish
