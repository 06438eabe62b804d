# The caller example of the README: examples/CUSTMAIN.PRG built with Harbour's hbmk2
# together with the CUSTOMER.PRG that scriblet-gen --mend writes, then run on a copy of
# the example table with keys on standard input (Harbour's GTSTD reads them there):
# ADDREC appends the customer typed, EDIT is entered and left, Q ends the program.
set -u
: "${SCRIBLET_GEN:?}" "${SOURCE_DIR:?}"
if [ -n "${HARBOUR_BIN:-}" ]; then
    PATH=$HARBOUR_BIN:$PATH
fi
command -v hbmk2 >/dev/null 2>&1 && command -v harbour >/dev/null 2>&1 || {
    echo "Harbour is absent: set HARBOUR_BIN to the folder of harbour and hbmk2, or put hbmk2 on the PATH: skipped"
    exit 77
}

work=$(mktemp -d "${TMPDIR:-/tmp}/scriblet-example.XXXXXX")
trap 'rm -rf "$work"' EXIT
cp "$SOURCE_DIR"/examples/CUSTOMER.DBF "$SOURCE_DIR"/examples/CUSTOMER.DBT \
   "$SOURCE_DIR"/examples/CUSTOMER.FMT "$SOURCE_DIR"/examples/CUSTMAIN.PRG "$work/"
cd "$work" || exit 1

"$SCRIBLET_GEN" --mend --quiet CUSTOMER || { echo "FAIL: scriblet-gen --mend CUSTOMER"; exit 1; }
hbmk2 -q0 -m -gtstd CUSTMAIN.PRG CUSTOMER.PRG >build.log 2>&1 ||
    { cat build.log; echo "FAIL: hbmk2 could not build CUSTMAIN"; exit 1; }

# A: ADDREC; the name into the first GET; Ctrl-W ends the READ; Y: "Is all data
# correct?"; E: EDIT; M: back to the menu; Q: the end. The time limit only stops a
# program that waits for a key that never comes.
printf 'AACME WIDGETS\027YEMQ' | timeout 60 ./CUSTMAIN >screen.txt 2>&1
status=$?
[ $status = 0 ] || { echo "FAIL: CUSTMAIN ended with status $status"; tail -c 2000 screen.txt; exit 1; }

# The header's record count, and the new record's NAME (after the deletion flag and
# the 6 bytes of CUSTNO).
field() { od -An -tu"$2" -j"$1" -N"$2" CUSTOMER.DBF | tr -d ' '; }
records=$(field 4 4)
header=$(field 8 2)
length=$(field 10 2)
[ "$records" = 6 ] || { echo "FAIL: the table holds $records records, not 6"; exit 1; }
name=$(dd if=CUSTOMER.DBF bs=1 skip=$((header + 5 * length + 1 + 6)) count=20 2>/dev/null)
[ "$name" = "ACME WIDGETS        " ] || { echo "FAIL: the new record's NAME is '$name'"; exit 1; }
echo "all passed"
