// The line editor over scripted keys: the buffer, the cells of the field, the cursor and
// its shape after each sequence.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "script_backend.h"
#include "ui/console.h"
#include "ui/edit_line.h"
#include "ui/keys.h"

namespace {

// The field starts at column 10, and the cursor columns in the table are absolute: 13 means three
// cells into the field.
constexpr int kRow = 5, kCol = 10;
constexpr Attribute kField = 0x1F;
// The insert cursor is the normal shape with start and end swapped.
constexpr CursorShape kInsertCursor{kNormalCursor.end, kNormalCursor.start};

// One editing session and everything it must leave behind. The trailing members have defaults, so
// plain cases leave them out; a nonzero columns selects the scrolling editor.
struct EditCase {
    const char* name;
    std::string initial;
    // Counts characters in a plain field, where the buffer needs one more byte for the final NUL.
    int max_length;
    int flags;
    bool insert;  // the insert state when editing starts
    std::vector<KeyCode> keys;
    KeyCode ends_with;
    std::string text;   // the buffer afterwards
    // Includes the blanks left by deleted characters: "wxy " says that the fourth cell was
    // repainted as a blank in the field's attribute.
    std::string cells;  // the field's cells from its start, all in the field's attribute
    // In a scrolling field this is the place in the visible cells, not in the text.
    int cursor_col;
    int left_unread = 0;  // keys after the one that ended editing
    int bells = 0;
    int columns = 0;  // cells of a scrolling field, whose max_length counts UTF-8 bytes
};

// Goes through unsigned char so that a byte above 127 becomes a code from 128 to 255 and not a
// negative number.
std::vector<KeyCode> typed(const std::string& text) {
    std::vector<KeyCode> keys;
    for (unsigned char c : text) keys.push_back(c);
    return keys;
}

// Lets a table row follow typed text with special keys. The left list is taken by value, so
// appending to it leaves the caller's list as it was.
std::vector<KeyCode> operator+(std::vector<KeyCode> a, const std::vector<KeyCode>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

const KeyCode Enter = kKeyEnter, Esc = kKeyEsc, BS = kKeyBackspace, Tab = kKeyTab;
const KeyCode Left = kKeyLeft, Right = kKeyRight, Home = kKeyHome, End = kKeyEnd;
const KeyCode Del = kKeyDel, Ins = kKeyIns, Outside = kKeyOutsideCodePage;

// In InsSwitchesModesMidField, x overwrites A, y is inserted before B and z overwrites B, giving
// "xyz". For the scrolling limit, 0x81 takes two UTF-8 bytes, so two of them plus a and b make 6
// and the c is refused. For scrolling back, End on "ABCDEFGH" shows "DEFGH"; six Lefts put the
// cursor on C, and the view moves only as far as needed to show it, giving "CDEFG" with the cursor
// in the first cell.
const EditCase kCases[] = {
    // Overwrite.
    {"TypesIntoEmptyField", "", 10, 0, false, typed("abc") + std::vector<KeyCode>{Enter},
     Enter, "abc", "abc", 13},
    {"OverwriteReplacesAllFourThenIgnoresFifth", "ABCD", 4, 0, false,
     typed("wxyzq") + std::vector<KeyCode>{Enter}, Enter, "wxyz", "wxyz", 14},
    {"BackspaceWorksAtMaximumPosition", "ABCD", 4, 0, false, typed("wxyz") + std::vector<KeyCode>{BS, Enter},
     Enter, "wxy", "wxy ", 13},
    {"OverwriteAtEndGrowsText", "AB", 5, 0, false, {End, 'c', Enter}, Enter, "ABc", "ABc", 13},
    {"TypingStopsAtMaximumLength", "", 3, 0, false, typed("abcdef") + std::vector<KeyCode>{Enter},
     Enter, "abc", "abc", 13},
    {"OverwriteIgnoresTab", "", 5, 0, false, {Tab, 'a', Enter}, Enter, "a", "a", 11},
    {"OverwriteIgnoresControlCodesDelAnd255", "", 5, 0, false, {7, 127, 255, 0, 'a', Enter},
     Enter, "a", "a", 11},
    {"OverwriteTakesCodes128To254", "", 5, 0, false, {128, 154, 254, Enter}, Enter,
     "\x80\x9A\xFE", "\x80\x9A\xFE", 13},
    {"OverwriteReplacesWithCodesAbove127", "ABC", 5, 0, false, {Right, 0x81, Enter}, Enter,
     "A\x81" "C", "A\x81" "C", 12},
    {"CharacterOutsideCodePageRingsAndChangesNothing", "AB", 5, 0, false,
     {Right, Outside, 'x', Outside, Enter}, Enter, "Ax", "Ax", 12, 0, 2},
    {"CharacterOutsideCodePageRingsInInsertMode", "AB", 5, 0, true, {Outside, Enter}, Enter,
     "AB", "AB", 10, 0, 1},
    {"OtherExtendedKeysAreIgnored", "A", 5, 0, false, {kKeyF1, kKeyF10, 0x0F00, 'b', Enter},
     Enter, "b", "b", 11},
    // Insert.
    {"InsertInTheMiddle", "ACD", 10, 0, true, {Right, 'B', Enter}, Enter, "ABCD", "ABCD", 12},
    {"InsertAtStartShiftsTheRest", "BC", 10, 0, true, {'A', Enter}, Enter, "ABC", "ABC", 11},
    {"InsertStopsAtMaximumLength", "", 3, 0, true, typed("abcdef") + std::vector<KeyCode>{Enter},
     Enter, "abc", "abc", 13},
    {"FullFieldInsertIgnoresCharactersButMovesAndDeletes", "ABCD", 4, 0, true,
     {'x', End, 'x', Left, Left, Home, Right, Del, 'x', End, BS, Enter}, Enter, "AxC", "AxC ", 13},
    {"InsertTakesTabAsCharacter9", "", 5, 0, true, {Tab, 'a', Enter}, Enter, "\ta", "\ta", 12},
    {"InsertedBellAndLineFeedShowAsGlyphs", "", 5, 0, true, {7, 10, 'b', Enter}, Enter,
     "\x07\nb", "\x07\nb", 13},
    {"InsertTakesCodesAbove126", "", 5, 0, true, {0xE9, 0x7F, Enter}, Enter, "\xE9\x7F", "\xE9\x7F", 12},
    {"InsertIgnoresNul", "A", 5, 0, true, {0, Enter}, Enter, "A", "A", 10},
    // Ins switches between the two while editing.
    {"InsSwitchesModesMidField", "AB", 5, 0, false, {'x', Ins, 'y', Ins, 'z', Enter}, Enter,
     "xyz", "xyz", 13},
    // Movement and deletion.
    {"DelInMiddleClosesTheGap", "ABCD", 10, 0, false, {Right, Del, Enter}, Enter, "ACD", "ACD ", 11},
    {"BackspaceInMiddleClosesTheGap", "ABCD", 10, 0, false, {Right, Right, BS, Enter}, Enter, "ACD",
     "ACD ", 11},
    {"DelAtEndDoesNothing", "AB", 10, 0, false, {End, Del, Enter}, Enter, "AB", "AB", 12},
    {"BackspaceAtStartDoesNothing", "AB", 10, 0, false, {BS, Enter}, Enter, "AB", "AB", 10},
    {"EndOnEmptyDoesNothing", "", 10, 0, false, {End, 'a', Enter}, Enter, "a", "a", 11},
    {"HomeFromAnywhere", "ABC", 10, 0, false, {End, Left, Home, 'x', Enter}, Enter, "xBC", "xBC", 11},
    {"LeftAtStartAndRightAtEndDoNothing", "AB", 10, 0, false, {Left, Right, Right, Right, 'c', Enter},
     Enter, "ABc", "ABc", 13},
    {"EndFromMiddle", "ABCD", 10, 0, false, {Right, End, 'e', Enter}, Enter, "ABCDe", "ABCDe", 15},
    // Flags.
    {"UpperCaseFlagStoresCapitals", "", 5, 1, false, typed("ab1") + std::vector<KeyCode>{Enter}, Enter,
     "AB1", "AB1", 13},
    {"UpperCaseFlagInInsertMode", "z", 5, 1, true, {'a', Enter}, Enter, "Az", "Az", 11},
    {"LowerCaseFlagStoresSmallLetters", "", 5, 2, false, typed("AbC") + std::vector<KeyCode>{Enter},
     Enter, "abc", "abc", 13},
    {"DigitsOnlyIgnoresEverythingElse", "", 5, 4, false,
     typed("a1b2") + std::vector<KeyCode>{BS, '3', Tab, ' ', Enter}, Enter, "13", "13", 12},
    {"UpperCaseWinsOverDigitsOnly", "", 5, 5, false, typed("a1") + std::vector<KeyCode>{Enter}, Enter,
     "A1", "A1", 12},
    // Entry.
    {"LongTextIsCutBeforeItIsShown", "ABCDEFG", 4, 0, false, {Enter}, Enter, "ABCD", "ABCD", 10},
    // Every key that ends editing is handed back, with the changes kept.
    {"EscKeepsChanges", "AB", 5, 0, false, {'x', Esc}, Esc, "xB", "xB", 11},
    {"UpEnds", "AB", 5, 0, false, {Right, kKeyUp, 'x'}, kKeyUp, "AB", "AB", 11, 1},
    {"DownEnds", "AB", 5, 0, false, {kKeyDown, 'x'}, kKeyDown, "AB", "AB", 10, 1},
    {"PgUpEnds", "AB", 5, 0, true, {'c', kKeyPgUp, 'x'}, kKeyPgUp, "cAB", "cAB", 11, 1},
    {"PgDnEnds", "", 5, 0, false, {'q', kKeyPgDn, 'x'}, kKeyPgDn, "q", "q", 11, 1},
    // A field of five cells that scrolls. At the end of a text that fills them the
    // cursor stands just past them, as at the end of a full plain field.
    {"ScrollingTextThatFitsEditsAsAPlainField", "ABC", 10, 0, false, {End, 'd', 'e', Enter},
     Enter, "ABCde", "ABCde", 15, 0, 0, 5},
    {"ScrollingTypingPastTheCellsShowsTheTail", "", 20, 0, false,
     typed("abcdefgh") + std::vector<KeyCode>{Enter}, Enter, "abcdefgh", "defgh", 15, 0, 0, 5},
    {"ScrollingHomeShowsTheStart", "ABCDEFGH", 20, 0, false, {End, Home, Enter}, Enter,
     "ABCDEFGH", "ABCDE", 10, 0, 0, 5},
    {"ScrollingLeftScrollsBackOnlyPastTheFirstCell", "ABCDEFGH", 20, 0, false,
     {End, Left, Left, Left, Left, Left, Left, Enter}, Enter, "ABCDEFGH", "CDEFG", 10, 0, 0, 5},
    {"ScrollingRightScrollsOnOnlyPastTheLastCell", "ABCDEFGH", 20, 0, false,
     {Right, Right, Right, Right, Right, Enter}, Enter, "ABCDEFGH", "BCDEF", 14, 0, 0, 5},
    {"ScrollingBackspaceAtTheEndKeepsTheCellsFull", "ABCDEFGH", 20, 0, false,
     {End, BS, BS, Enter}, Enter, "ABCDEF", "BCDEF", 15, 0, 0, 5},
    {"ScrollingTextShrunkToFitShowsFromItsStart", "ABCDEFG", 20, 0, false, {End, BS, BS, Enter},
     Enter, "ABCDE", "ABCDE", 15, 0, 0, 5},
    {"ScrollingInsertInView", "ABCDEFGH", 20, 0, true, {End, Left, Left, 'x', Enter}, Enter,
     "ABCDEFxGH", "DEFxG", 14, 0, 0, 5},
    {"ScrollingDelScrollsBackToKeepTheCellsFull", "ABCDEFGH", 20, 0, false,
     {End, Left, Left, Left, Del, Enter}, Enter, "ABCDEGH", "CDEGH", 13, 0, 0, 5},
    {"ScrollingLimitCountsUtf8Bytes", "", 6, 0, false, {0x81, 0x81, 'a', 'b', 'c', Enter},
     Enter, "\x81\x81" "ab", "\x81\x81" "ab", 14, 0, 0, 5},
    {"ScrollingInsertOfALineCharacterTakesThreeBytes", "abcd", 6, 0, true, {0xCD, 0xCD, Enter},
     Enter, "abcd", "abcd", 10, 0, 0, 5},
    {"ScrollingOverwriteWithALongerCharacterMustFit", "abcdef", 6, 0, false, {0x81, 'x', Enter},
     Enter, "xbcdef", "xbcde", 11, 0, 0, 5},
    {"ScrollingLongTextIsCutByUtf8BytesOnEntry", "\x81\x81\x81", 5, 0, false, {Enter}, Enter,
     "\x81\x81", "\x81\x81", 10, 0, 0, 5},
    {"ScrollingFieldRingsForACharacterOutsideCodePage", "A", 20, 0, false, {Outside, Enter},
     Enter, "A", "A", 10, 0, 1, 5},
};

// Failures name the case, not its bytes.
void PrintTo(const EditCase& c, std::ostream* out) { *out << c.name; }

// Holds no state of its own; it only ties the test body to the EditCase parameter.
class EditLineTable : public ::testing::TestWithParam<EditCase> {};

// Sets up the insert state, the keys and a guarded buffer, runs one of the two editors, then
// checks the buffer, the screen, the unread keys and the cursor shape seen at each key.
TEST_P(EditLineTable, BufferCellsCursorAndShape) {
    const EditCase& c = GetParam();
    ui_reset();
    // The insert state is switched on the way a user would do it, by an Ins that read_key consumes
    // before editing starts.
    if (c.insert) {
        script_keys({kKeyIns});
        read_key();
    }
    for (KeyCode key : c.keys) script_keys({key});
    // The Ins read during setup has recorded a shape too, so the check further down starts
    // counting from here.
    const std::size_t first_read = shapes_at_keys().size();

    // Bytes past the field's room must never be touched.
    const std::size_t room = c.max_length + 1;
    // The text and its NUL are followed by '#' bytes up to eight past the room. "ABCD" with a
    // maximum of 4 has room 5 and becomes 13 bytes, the last eight of them guards.
    std::string buffer = c.initial + '\0';
    if (buffer.size() < room + 8) buffer.resize(room + 8, '#');
    // An initial text longer than the room already occupies bytes past it, so the guard then
    // starts after that text's own NUL. "ABCDEFG" with a maximum of 4 has its guard from byte 8,
    // not from byte 5.
    const std::string beyond = buffer.substr(std::max(room, c.initial.size() + 1));

    // Differs from the field's attribute, so that the checks can tell whether the editor paints
    // with its own argument and leaves the current attribute alone.
    set_attribute(0x47);
    // The field begins wherever the cursor stands on entry; neither editor is given a position.
    set_cursor(kRow, kCol);
    const KeyCode ending =
        c.columns ? edit_scrolling_line(buffer.data(), ScrollingField{c.max_length, c.columns},
                                        kField, c.flags)
                  : edit_line(buffer.data(), c.max_length, kField, c.flags);
    EXPECT_EQ(ending, c.ends_with);

    // Reading through c_str() stops at the first NUL, so this also checks that the editor ended
    // the text in the right place.
    EXPECT_EQ(std::string(buffer.c_str()), c.text);
    EXPECT_EQ(buffer.substr(std::max(room, c.initial.size() + 1)), beyond);
    EXPECT_EQ(row_text(kRow).substr(kCol, c.cells.size()), c.cells);
    for (std::size_t i = 0; i < c.cells.size(); ++i)
        EXPECT_EQ(attr_at(kRow, kCol + i), kField) << "column " << kCol + i;
    // Nothing is painted past what the field showed.
    int after = kCol + static_cast<int>(c.cells.size());
    // The next cell must still be as the reset left it, blank with attribute 7.
    EXPECT_EQ(screen_cell(kRow, after), (Cell{' ', 7})) << "column " << after;
    EXPECT_EQ(screen_cursor_row(), kRow);
    EXPECT_EQ(screen_cursor_col(), c.cursor_col);
    // The key that ends editing is consumed, while the ones after it stay queued for the next
    // reader.
    EXPECT_EQ(keys_left(), c.left_unread);
    // set_attribute returns the value it replaces, which makes it the way to read the current
    // attribute here.
    EXPECT_EQ(set_attribute(0), 0x47);
    EXPECT_EQ(bell_count(), c.bells);

    // The insert cursor shows exactly while the insert state is on; the entry shape
    // comes back on exit.
    bool insert = c.insert;
    const auto& shapes = shapes_at_keys();
    // One shape is recorded for each key read, so the editor must have read exactly the keys up to
    // the ending one. This has to be an ASSERT: the loop below uses the same index for the shapes
    // and for the case's keys.
    ASSERT_EQ(shapes.size() - first_read, c.keys.size() - c.left_unread);
    for (std::size_t i = 0; i + first_read < shapes.size(); ++i) {
        EXPECT_EQ(shapes[first_read + i], insert ? kInsertCursor : kNormalCursor)
            << "at key " << i;
        // Flipped after the comparison, because the shape recorded at an Ins is the one shown
        // while waiting for it; the new shape is first seen at the following key.
        if (c.keys[i] == Ins) insert = !insert;
    }
    // Holds even for cases that end with the insert state still on.
    EXPECT_EQ(screen_cursor_shape(), kNormalCursor);
}

// Each case's name becomes part of its test's name, so gtest needs the names to be unique and made
// of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Keys, EditLineTable, ::testing::ValuesIn(kCases),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

// Starts from a shape other than the normal one, which shows that the insert cursor is made by
// swapping the entry shape and is not a fixed one. After an odd number of presses the insert state
// stays on, yet the shape still returns to {2, 9}.
TEST(EditLine, EntryShapeComesBackWhateverTheNumberOfInsPresses) {
    for (int presses : {1, 2, 3}) {
        ui_reset();
        set_screen_cursor_shape(CursorShape{2, 9});
        for (int i = 0; i < presses; ++i) script_keys({kKeyIns});
        script_keys({kKeyEnter});
        char text[8] = "A";
        edit_line(text, 5, kField, 0);
        const auto& shapes = shapes_at_keys();
        // One shape for each Ins and one for the final Enter.
        ASSERT_EQ(shapes.size(), static_cast<std::size_t>(presses + 1));
        for (int i = 0; i <= presses; ++i)
            EXPECT_EQ(shapes[i], i % 2 ? (CursorShape{9, 2}) : (CursorShape{2, 9}))
                << presses << " presses, key " << i;
        EXPECT_EQ(screen_cursor_shape(), (CursorShape{2, 9})) << presses << " presses";
        EXPECT_EQ(insert_on(), presses % 2 == 1);
    }
}

TEST(EditLine, InsertStateIsReadAgainForEachCharacter) {
    // The state left by one call is the next call's: the editor keeps no copy.
    ui_reset();
    // The first call takes Ins and Enter, the second takes x and Enter. If the state were lost in
    // between, the x would overwrite the A and give "xB" instead of "xAB".
    script_keys({kKeyIns, kKeyEnter, 'x', kKeyEnter});
    char first[8] = "AB";
    edit_line(first, 5, kField, 0);
    char second[8] = "AB";
    // Puts the second field on a row of its own, apart from what the first call painted.
    set_cursor(7, 0);
    edit_line(second, 5, kField, 0);
    EXPECT_STREQ(second, "xAB");
    EXPECT_EQ(row_text(7).substr(0, 3), "xAB");
}

TEST(EditLine, AFieldPastColumn79KeepsItsTextOnTheNextRowWhereverItIsEdited) {
    // The name prompt's field starts at column 28 and holds 63 characters: the cursor's
    // column runs past 79 while its cells are those of the next row.
    ui_reset();
    std::string typed(63, 'a');
    script_text(typed);
    // Backspace leaves 62 characters, two Lefts put the cursor at position 60, Del leaves 61, and
    // z overwrites the last one. The result is 60 times a and then z, with the cursor after it at
    // position 61.
    script_keys({kKeyHome, kKeyEnd, kKeyBackspace, kKeyLeft, kKeyLeft, kKeyDel, 'z', kKeyEnter});
    // Room for 63 characters and the NUL.
    char text[64] = "";
    set_cursor(0, 28);
    edit_line(text, 63, 7, 0);
    std::string expected = std::string(60, 'a') + "z";
    EXPECT_EQ(text, expected);
    // From column 28 the first row has 80 - 28 = 52 cells for the text.
    EXPECT_EQ(row_text(0).substr(28), expected.substr(0, 52));
    // The other 9 characters open the next row, and the two blanks after them are the cells of the
    // two deleted characters, which must be cleared there as well.
    EXPECT_EQ(row_text(1).substr(0, 11), expected.substr(52) + "  ");
    EXPECT_EQ(screen_cursor_row(), 0);
    // The cursor is still reported on row 0, at column 89, and is not converted to row 1, column
    // 9.
    EXPECT_EQ(screen_cursor_col(), 28 + 61);
}

}  // namespace
