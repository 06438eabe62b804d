# The output file dialog on a name longer than its 25 cells, with the real program: a
# derived name left as it is names the file it always named, and one edited at its end
# names the file as edited; nothing is written under a name cut to the field.
. "$(dirname "$0")/lib.sh"

folder=averyverylongfoldername/anotherlongfolder
mkdir -p "$WORK/$folder"
cp "$WORK/CUSTOMER.DBF" "$WORK/$folder/cust.dbf"
cp "$WORK/CUSTOMER.FMT" "$WORK/$folder/cust.fmt"

# Opens the output file dialog on the derived name, whose start shows in the field.
open_output_dialog() {
    start -- "$folder/cust"
    wait_opening_screen
    keys Down Enter
    wait_text "Options menu" || return 1
    keys Down Down Enter
    wait_text 'Enter output filename: AVERYVERYLONGFOLDERNAME\A'
}

# Leaves the dialog with Enter and the options menu with Esc, and creates the file.
create_after_dialog() {
    keys Enter
    wait_gone "Enter output filename" || return 1
    keys Escape
    wait_gone "Options menu" || return 1
    keys Enter
    wait_text "File creation completed" || return 1
    # The example's hazards: the mend declined.
    keys Space
    wait_text "Write it mended?" || return 1
    keys n Escape
    expect_status 0
}

open_output_dialog && create_after_dialog
[ -f "$WORK/$folder/CUST.PRG" ] || fail "the unedited name did not get the file: $(ls -R "$WORK")"
[ ! -e "$WORK/averyverylongfoldername/A" ] || fail "a file was written under the name cut to 25"
grep -q "PROCEDURE ADDREC" "$WORK/$folder/CUST.PRG" || fail "CUST.PRG is not a procedure file"

# End, three Backspaces and txt: the end of the name is seen and edited in place.
open_output_dialog
keys End BSpace BSpace BSpace
typed "txt"
wait_text 'Enter output filename: NOTHERLONGFOLDER\CUST.TXT'
create_after_dialog
[ -f "$WORK/$folder/CUST.TXT" ] || fail "the edited name did not get the file: $(ls -R "$WORK")"
expect_terminal_restored
finish
