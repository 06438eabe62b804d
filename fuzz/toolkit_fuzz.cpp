// Random keys into the line editor (plain and scrolling), menus, windows, the error box
// and the option dialogs on the scripted backend. At every key read the editor's field must agree
// with its text (0 <= position <= length <= maximum, the NUL at length, the cells
// showing the text); after every window closes the screen and cursor must be exactly
// as they were before it opened.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <iterator>
#include <utility>
#include <functional>
#include <string>
#include <vector>

#include "cp437.h"
#include "driver/main_menu.h"
#include "driver/structure_window.h"
#include "driver/screen_state.h"
#include "settings/settings.h"
#include "script_backend.h"
#include "ui/console.h"
#include "ui/edit_line.h"
#include "ui/error_box.h"
#include "ui/keys.h"
#include "ui/menu.h"
#include "ui/window.h"

namespace {

// Each input is turned into a queue of scripted keys and one to six steps, and each step drives
// one part of the toolkit with arguments drawn from the same input. Before a step enters an editor
// or a menu it records what it opened in field, scrolling or menu and raises the matching flag;
// check_at_key, run at key reads, holds the live screen against those records. When the call
// returns, the step lowers the flag and compares the screen, cursor or attribute with what it
// noted beforehand. The records are globals, so each input starts by lowering the flags. A broken
// rule ends in abort.
void check(bool fact, const char* what) {
    if (!fact) {
        std::fprintf(stderr, "toolkit: %s\n", what);
        std::abort();
    }
}

// Holds the cells by value, so it keeps the old picture while the live screen goes on changing.
// Cursor shape and current attribute are not part of it; steps that care about those compare them
// separately.
struct Snapshot {
    std::vector<Cell> cells;
    int row, col;
};

Snapshot snapshot() {
    const Cell* cells = screen_cells();
    // The cells lie row by row, so row r, column c is at r * kScreenColumns + c; the editor steps
    // index the copy that way.
    return Snapshot{std::vector<Cell>(cells, cells + kScreenRows * kScreenColumns),
                    screen_cursor_row(), screen_cursor_col()};
}

void expect_restored(const Snapshot& before, const char* what) {
    Snapshot now = snapshot();
    check(now.cells == before.cells, what);
    check(now.row == before.row && now.col == before.col, "cursor not put back");
}

// Most bytes are their own character code; the top ones are the extended keys.
const KeyCode kExtended[] = {kKeyHome, kKeyUp,  kKeyPgUp, kKeyLeft, kKeyRight, kKeyEnd, kKeyDown,
                             kKeyPgDn, kKeyIns, kKeyDel,  kKeyF1,   kKeyF10,   0x0100,  0xFF00};
// The 14 keys of kExtended take the bytes 0xE8 to 0xF5; 0xF6 to 0xFF stand for themselves again. A
// key added to the table takes over the next byte and so changes what existing inputs mean.
constexpr unsigned kFirstExtendedByte = 0xE8;

std::vector<KeyCode> keys_from(const std::string& bytes) {
    std::vector<KeyCode> keys;
    for (unsigned char b : bytes) {
        // For 0xE9 the index is 1, which gives kKeyUp. A byte below 0xE8 wraps round to a huge
        // unsigned index, and the test on b keeps it as its own code.
        unsigned index = b - kFirstExtendedByte;
        keys.push_back(b >= kFirstExtendedByte && index < std::size(kExtended) ? kExtended[index] : b);
    }
    return keys;
}

// What the hook checks at each key read while an edit field is open.
struct Field {
    // Points at the very buffer the editor is changing, so each check sees the text as it is at
    // that key. The step that sets it owns the buffer.
    const char* text = nullptr;
    int max_length = 0;
    int row = 0, col = 0;
    Attribute attribute = 0;
    bool check_cells = false;  // the option dialogs' fields: text and length only
    // The shape the cursor had before the editor opened, from which both shapes allowed during
    // editing are worked out.
    CursorShape entry_shape = kNormalCursor;
};
// Global because the key hook takes no arguments; fill it in before raising field_open, since the
// first key read already checks it.
Field field;
bool field_open = false;

void check_field() {
    if (!field_open) return;
    // The search takes in one byte more than the maximum, as a full field has its NUL at index
    // max_length: with a maximum of 25, indexes 0 to 25 are looked at. A starting text that is too
    // long must therefore be cut before the first key is read.
    const void* nul = std::memchr(field.text, '\0', static_cast<std::size_t>(field.max_length) + 1);
    check(nul != nullptr, "no NUL within the maximum length");
    int length = static_cast<int>(static_cast<const char*>(nul) - field.text);
    if (!field.check_cells) return;
    // The insert cursor shows exactly while the insert state is on.
    CursorShape insert_shape{field.entry_shape.end, field.entry_shape.start};
    check(screen_cursor_shape() == (insert_on() ? insert_shape : field.entry_shape),
          "the cursor shape does not follow the insert state");
    // One character fills one cell, so the cursor's distance from the field's first column is the
    // editing position. With col 10 and the text "ABC", columns 10 to 13 pass; 13 is the place for
    // the next character.
    int position = screen_cursor_col() - field.col;
    check(screen_cursor_row() == field.row, "the editor changed rows");
    check(position >= 0 && position <= length, "position outside the text");
    for (int i = 0; i < length; ++i) {
        Cell cell = screen_cell(field.row, field.col + i);
        check(cell.character == static_cast<unsigned char>(field.text[i]), "field cells differ from the text");
        // The cast keeps both sides unsigned bytes, so an attribute of 0x80 or more does not
        // differ merely by its sign.
        check(cell.attribute == static_cast<unsigned char>(field.attribute), "field cells not in the field's attribute");
    }
}

// A menu's highlight: exactly one item shows it at every key read.
struct MenuShown {
    int count = 0, row = 0, col = 0;
    Attribute highlight = 0;
};
MenuShown menu;
bool menu_open = false;

void check_menu() {
    if (!menu_open) return;
    int lit = 0;
    // Looks at the first column of each item only, and adds one for each that has the highlight.
    // This tells items apart only while the normal attribute differs from the highlight, which
    // fuzz_menu sees to.
    for (int i = 0; i < menu.count; ++i) lit += attr_at(menu.row + i, menu.col) == menu.highlight;
    check(lit == 1, "not exactly one item highlighted");
}

bool is_ending_key(KeyCode key) {
    return key == kKeyEnter || key == kKeyEsc || key == kKeyUp || key == kKeyDown ||
           key == kKeyPgUp || key == kKeyPgDn;
}

void fuzz_edit_line(FuzzedDataProvider& input) {
    int row = input.ConsumeIntegralInRange(0, kScreenRows - 1);
    int col = input.ConsumeIntegralInRange(0, kScreenColumns - 1);
    // Keeps the cell after a full field on the same row, where the cursor may stand. On a row of
    // 80 columns with col 70 the maximum is at most 9, and the cell after the field is column 79.
    // At the last column the maximum is 0, a field without room for any character.
    int max_length = input.ConsumeIntegralInRange(0, kScreenColumns - 1 - col);
    // Every combination of the three lowest flag bits.
    int flags = input.ConsumeIntegralInRange(0, 7);
    Attribute attribute = input.ConsumeIntegral<unsigned char>();
    std::string start = input.ConsumeRandomLengthString(kScreenColumns);
    // Room for the maximum and for a starting text longer than it, which is cut.
    std::vector<char> text(std::max<std::size_t>(start.size(), static_cast<std::size_t>(max_length)) + 1, '\0');
    // The random string may hold NULs; only the part before the first is copied. The buffer is
    // zeroed and one byte longer than any such text, so it starts out ended.
    std::memcpy(text.data(), start.c_str(), std::strlen(start.c_str()));

    Snapshot before = snapshot();
    // set_attribute hands back the attribute it replaces. The marker 0x5A set here must therefore
    // come back from the call that restores the outer attribute after editing, so one call both
    // checks and restores.
    Attribute outer = set_attribute(0x5A);
    CursorShape shape = screen_cursor_shape();
    set_cursor(row, col);
    field = Field{text.data(), max_length, row, col, attribute, true, shape};
    // If the keys run out inside edit_line, the exception skips the lowering of this flag and the
    // record is left pointing at a buffer that is gone. The next input must lower the flag before
    // any key is read.
    field_open = true;
    KeyCode ended = edit_line(text.data(), max_length, attribute, flags);
    field_open = false;
    check(is_ending_key(ended), "editing ended on a key that does not end it");
    check(std::strlen(text.data()) <= static_cast<std::size_t>(max_length), "text longer than the maximum");
    check(set_attribute(outer) == 0x5A, "current attribute not put back");
    check(screen_cursor_shape() == shape, "cursor shape not put back");
    // Only the field's own cells, and the one blank after them, may change.
    Snapshot after = snapshot();
    // Columns col to col + max_length of the field's row are let through, one more than the text
    // can fill; every other cell must be the same as before.
    for (int r = 0; r < kScreenRows; ++r)
        for (int c = 0; c < kScreenColumns; ++c)
            if (r != row || c < col || c > col + max_length)
                check(after.cells[r * kScreenColumns + c] == before.cells[r * kScreenColumns + c],
                      "the editor wrote outside its field");
}

// A field that scrolls: at every key read its cells show the text from some character
// on, full while the text can fill them, with the cursor on its row no further than
// just past them; the text never outgrows its limit in UTF-8 bytes.
struct Scrolling {
    // The buffer under edit, read up to its NUL at each key, so it must be ended whenever a key is
    // read.
    const char* text = nullptr;
    int max_bytes = 0;
    int row = 0, col = 0, columns = 0;
};
Scrolling scrolling;
bool scrolling_open = false;

void check_scrolling() {
    if (!scrolling_open) return;
    const std::string text = scrolling.text;
    // The limit counts UTF-8 bytes while the buffer holds one byte per character. A CP437 accented
    // letter becomes two bytes and a box-drawing character three, so a limit of 4 admits two
    // accented letters but only one box character.
    check(cp437_to_utf8(text).size() <= static_cast<std::size_t>(scrolling.max_bytes),
          "a scrolling field's text outgrew its limit");
    check(screen_cursor_row() == scrolling.row, "the editor changed rows");
    int cursor = screen_cursor_col() - scrolling.col;
    check(cursor >= 0 && cursor <= scrolling.columns, "the cursor left the field's cells");
    const int length = static_cast<int>(text.size());
    // The furthest the text can scroll and still fill the cells: 30 characters in 10 columns allow
    // offsets 0 to 20, while 4 characters allow only 0.
    const int last_offset = std::max(0, length - scrolling.columns);
    bool shown = false;
    // The editor's own offset is not known here, so each possible one is tried until the cells
    // match. Repeated characters may match at several offsets, and one is enough.
    for (int offset = 0; offset <= last_offset && !shown; ++offset) {
        shown = true;
        for (int i = 0; shown && i < std::min(scrolling.columns, length - offset); ++i)
            shown = screen_cell(scrolling.row, scrolling.col + i).character ==
                    static_cast<unsigned char>(text[offset + i]);
    }
    check(shown, "a scrolling field's cells show no part of its text that fills them");
}

void fuzz_scrolling_line(FuzzedDataProvider& input) {
    int row = input.ConsumeIntegralInRange(0, kScreenRows - 1);
    int col = input.ConsumeIntegralInRange(0, kScreenColumns - 2);
    // At least one cell wide, and ending early enough that the cursor can stand just past the last
    // cell without leaving the row. This is why col stops two short of the row's width.
    int columns = input.ConsumeIntegralInRange(1, kScreenColumns - 1 - col);
    int max_bytes = input.ConsumeIntegralInRange(0, 300);
    int flags = input.ConsumeIntegralInRange(0, 7);
    // May be longer than the largest limit of 300, so that texts the editor has to shorten are
    // tried as well.
    std::string start = input.ConsumeRandomLengthString(400);
    std::vector<char> text(std::max<std::size_t>(start.size(), static_cast<std::size_t>(max_bytes)) + 1, '\0');
    std::memcpy(text.data(), start.c_str(), std::strlen(start.c_str()));

    Snapshot before = snapshot();
    set_cursor(row, col);
    scrolling = Scrolling{text.data(), max_bytes, row, col, columns};
    scrolling_open = true;
    KeyCode ended = edit_scrolling_line(text.data(), ScrollingField{max_bytes, columns}, 0x17, flags);
    scrolling_open = false;
    check(is_ending_key(ended), "editing ended on a key that does not end it");
    check_scrolling();
    // Only the field's own cells may change.
    Snapshot after = snapshot();
    for (int r = 0; r < kScreenRows; ++r)
        for (int c = 0; c < kScreenColumns; ++c)
            if (r != row || c < col || c >= col + columns)
                check(after.cells[r * kScreenColumns + c] == before.cells[r * kScreenColumns + c],
                      "the editor wrote outside its field");
}

void fuzz_menu(FuzzedDataProvider& input) {
    static const char* const kWords[] = {"Create Procedure File", "Change options", "Exit", "A",
                                         "Display Struct", "Default date", "x y z"};
    int count = input.ConsumeIntegralInRange(1, 10);
    std::vector<const char*> items;
    for (int i = 0; i < count; ++i) items.push_back(input.PickValueInArray(kWords));
    // menu_select is given no count; the empty string ends the list and must stay last.
    items.push_back("");
    int row = input.ConsumeIntegralInRange(0, kScreenRows - count);
    // The longest word has 21 characters, so even from the rightmost starting column it stays on
    // the row.
    int col = input.ConsumeIntegralInRange(0, kScreenColumns - 22);
    Attribute normal = input.ConsumeIntegral<unsigned char>();
    // Exclusive or with a value other than 0 always changes the attribute: 0x1F with 1 gives 0x1E.
    // Were the two equal, check_menu would count every item as lit.
    Attribute highlight = normal ^ input.ConsumeIntegralInRange(1, 255);

    Attribute outer = set_attribute(0x33);
    menu = MenuShown{count, row, col, highlight};
    menu_open = true;
    int chosen = menu_select(items.data(), normal, highlight, row, col);
    menu_open = false;
    check(chosen >= -1 && chosen < count, "menu answer out of range");
    // The answer is an index from 0, so the chosen item's row is row + chosen; the menu must still
    // be on the screen with its highlight after it returns. An answer of -1 names no item and is
    // not looked up.
    if (chosen >= 0) check(attr_at(row + chosen, col) == highlight, "the chosen item is not the highlighted one");
    check(set_attribute(outer) == 0x33, "current attribute not put back");
}

// Windows opened inside the screen, shadow included, in nested order, each closed
// with the screen compared to what it was before that window opened.
void fuzz_windows(FuzzedDataProvider& input) {
    struct Open {
        WindowHandle handle;
        // Taken just before this window opened, with the windows below it in the picture. It stays
        // true only while those are left alone, which is why only the newest window is written to
        // or closed.
        Snapshot before;
        int rows, columns;  // the interior
    };
    std::vector<Open> open;
    int steps = input.ConsumeIntegralInRange(1, 24);
    for (int i = 0; i < steps; ++i) {
        if (!open.empty() && input.ConsumeBool()) {
            // Texts stay inside the interior, as the program's own do: nothing is clipped.
            const Open& top = open.back();
            WindowHandle window = top.handle;
            switch (input.ConsumeIntegralInRange(0, 4)) {
            case 0: {
                // Rows begin at -1, one above the interior's first. A window with top 5 and bottom
                // 6 has no interior rows, and the range is then -1 to -1, still a valid one.
                int row = input.ConsumeIntegralInRange(-1, top.rows - 1);
                std::string text = input.ConsumeRandomLengthString(static_cast<std::size_t>(top.columns));
                window_print(window, text.c_str(), row, 0, kWindowAttribute);
                break;
            }
            case 1:
                window_title(window, input.ConsumeRandomLengthString(static_cast<std::size_t>(top.columns)).c_str(),
                             kWindowAttribute);
                break;
            case 2: scroll_window(window, input.ConsumeIntegralInRange(-3, 3)); break;
            case 3: {
                constexpr char kPrompt[] = "Enter: ";
                constexpr int kLength = 25;
                // The prompt takes 7 columns, the field 25 and the cursor after a full field one
                // more, so windows with fewer than 33 interior columns skip the edit.
                if (top.columns < static_cast<int>(sizeof kPrompt - 1) + kLength + 1) break;
                Field edited = field;
                char text[kLength + 1] = "";
                window_print(window, kPrompt, 0, 0, kWindowAttribute);
                // The field starts where printing the prompt left the cursor, so this must come
                // after window_print and before anything else moves the cursor.
                field = Field{text, kLength, screen_cursor_row(), screen_cursor_col(), 0x17, true,
                              screen_cursor_shape()};
                field_open = true;
                edit_line(text, kLength, 0x17, kEditUpperCase);
                field_open = false;
                // Puts the former record back, so that field does not go on pointing at the local
                // text.
                field = edited;
                break;
            }
            default:
                check(close_window(window) == 0, "an open window would not close");
                expect_restored(top.before, "a closed window left the screen changed");
                // Comes last because top refers to the element removed here.
                open.pop_back();
            }
            continue;
        }
        int top = input.ConsumeIntegralInRange(0, kScreenRows - 3);
        // The last row and the last column are kept free for the shadow: on 25 rows, bottom is at
        // most 23. The interior may have no rows, but always has at least one column.
        int bottom = input.ConsumeIntegralInRange(top + 1, kScreenRows - 2);
        int left = input.ConsumeIntegralInRange(0, kScreenColumns - 4);
        int right = input.ConsumeIntegralInRange(left + 2, kScreenColumns - 2);
        Snapshot before = snapshot();
        WindowHandle window = open_window(top, left, bottom, right, input.ConsumeIntegral<unsigned char>(),
                                          input.ConsumeIntegralInRange(0, 2), input.ConsumeIntegralInRange(0, 1));
        // With every slot taken the call must answer -1 and leave the screen as it was; such a
        // window is not added to the list, so nothing tries to close it later.
        if (open.size() == kWindowSlots) {
            check(window == -1, "an eleventh window opened");
            expect_restored(before, "a refused window changed the screen");
            continue;
        }
        check(window >= 0, "a free slot was refused");
        // The border is not counted: top 2 and bottom 10 leave 7 interior rows.
        open.push_back(Open{window, before, bottom - top - 1, right - left - 1});
    }
    // Newest first, since each snapshot shows the windows below still open.
    while (!open.empty()) {
        check(close_window(open.back().handle) == 0, "an open window would not close");
        expect_restored(open.back().before, "a closed window left the screen changed");
        open.pop_back();
    }
}

void fuzz_error_box(FuzzedDataProvider& input) {
    // May be empty; a NUL in it ends the message early, as it is passed on as a C string.
    std::string text = input.ConsumeRandomLengthString(120);
    Snapshot before = snapshot();
    Attribute outer = set_attribute(0x21);
    show_error(text.c_str());
    check(set_attribute(outer) == 0x21, "current attribute not put back");
    expect_restored(before, "the error box left the screen changed");
}

// The setting a dialog edits, and the rules it must hold to once the dialog is done.
struct Setting {
    // Points into the run's own settings, so a write through it changes the setting itself.
    char* text;
    int max_length;  // characters; for a file name, bytes of UTF-8
    const char* forbidden;
    bool file_name;
    bool dbase_name;
};

// The index is also the number handed to option_dialog, so this order must follow the dialogs';
// otherwise the checks would watch a setting the dialog does not edit. Every index other than 0 to
// 3 gives the default date.
Setting setting_of(int index) {
    Settings& s = run_state().settings;
    switch (index) {
    case 0: return {s.variable_prefix, kPrefixMax, kPrefixForbiddenChars, false, true};
    case 1: return {s.procedure_prefix, kPrefixMax, kPrefixForbiddenChars, false, true};
    case 2: return {s.output_file_name, kFileNameMaxBytes, kFileNameForbiddenChars, true, false};
    case 3: return {s.format_file_name, kFileNameMaxBytes, kFileNameForbiddenChars, true, false};
    default: return {s.default_date, kDefaultDateMax, kDateForbiddenChars, false, false};
    }
}

// The values the dialogs opened with, which they take back unchecked.
std::string opened_with[5];

void check_settings() {
    for (int i = 0; i < 5; ++i) {
        Setting s = setting_of(i);
        // Compares contents, not addresses. A value equal to the opening one is skipped even if it
        // breaks the rules, since a derived file name may do so from the start.
        if (opened_with[i] == s.text) continue;
        std::size_t length = s.file_name ? cp437_to_utf8(s.text).size() : std::strlen(s.text);
        check(length <= static_cast<std::size_t>(s.max_length), "a setting longer than its dialog allows");
        check(std::strpbrk(s.text, s.forbidden) == nullptr, "a setting holds a character its dialog refuses");
        for (const char* c = s.text; *c != '\0'; ++c) {
            // Where char is signed, a character above 127 is negative: 0x82 would read as -126 and
            // be taken for a control code.
            auto byte = static_cast<unsigned char>(*c);
            check(byte >= 0x20 && byte != 0x7F, "a setting holds a control code");
            check(!s.dbase_name || byte < 0x80, "a prefix holds a character above 127");
        }
    }
}

// Call after the last direct change to a setting and before the dialog or menu opens;
// check_settings takes any later difference for the dialog's work.
void remember_opened_values() {
    for (int i = 0; i < 5; ++i) opened_with[i] = setting_of(i).text;
}

void fuzz_dialog(FuzzedDataProvider& input) {
    int index = input.ConsumeIntegralInRange(0, 4);
    Setting s = setting_of(index);
    // Sometimes a file name as start-up may derive it: anything a data file name holds.
    if (s.file_name && input.ConsumeBool()) {
        std::string derived = input.ConsumeRandomLengthString(200);
        // s.text is a bare pointer, so the room has to be given by name; a longer string is cut
        // and still ended.
        std::snprintf(s.text, kNameCapacity, "%s", derived.c_str());
    }
    remember_opened_values();
    Snapshot before = snapshot();
    // Row, column and attribute are left at 0 because the dialog places its own field and, with
    // check_cells off, they are not read. For a file name the maximum is in bytes, which also
    // bounds the characters, each taking at least one byte.
    field = Field{s.text, s.max_length, 0, 0, 0, false};
    field_open = true;
    option_dialog(index);
    field_open = false;
    check_settings();
    expect_restored(before, "a dialog left the screen changed");
}

void fuzz_options_menu(FuzzedDataProvider&) {
    remember_opened_values();
    Snapshot before = snapshot();
    // The keys decide which dialogs are opened, if any, so all five settings are checked
    // afterwards. No field is recorded here, as it is not known beforehand which one will be
    // edited.
    options_menu();
    check_settings();
    expect_restored(before, "the options menu left the screen changed");
}

void fuzz_structure(FuzzedDataProvider& input) {
    RunState& run = run_state();
    std::string name = input.ConsumeRandomLengthString(40);
    std::snprintf(run.data_file_name, sizeof run.data_file_name, "%s.DBF", name.c_str());
    run.header.record_count = input.ConsumeIntegral<std::uint32_t>();
    // Year, month and day are any bytes, so the window also has to show dates that do not exist.
    run.header.update_year = input.ConsumeIntegral<unsigned char>();
    run.header.update_month = input.ConsumeIntegral<unsigned char>();
    run.header.update_day = input.ConsumeIntegral<unsigned char>();
    run.stored_table.count = input.ConsumeIntegralInRange(0, kMaxFields);
    for (int i = 0; i < run.stored_table.count; ++i) {
        FieldDescriptor& f = run.stored_table.fields[i];
        // Near the end of the input fewer bytes may come back, so the name is zeroed first. A name
        // that uses all its bytes has no NUL after it.
        std::string bytes = input.ConsumeBytesAsString(kFieldNameBytes);
        std::memset(f.name, 0, kFieldNameBytes);
        std::memcpy(f.name, bytes.data(), bytes.size());
        f.type = input.ConsumeIntegral<char>();
        f.length = input.ConsumeIntegral<unsigned char>();
        f.decimals = input.ConsumeIntegral<unsigned char>();
    }
    Snapshot before = snapshot();
    show_structure_window();
    expect_restored(before, "the structure window left the screen changed");
}

// Each check returns at once unless its flag is up, so the hook can stay in place through every
// step.
void check_at_key() {
    check_field();
    check_scrolling();
    check_menu();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    ui_reset();
    // An input that ran out of keys leaves its flags up, with records pointing at freed buffers.
    // They are lowered before anything here could read a key.
    field_open = menu_open = scrolling_open = false;
    run_state() = RunState{};
    screen_state().colours = input.ConsumeBool() ? kMonochromeScheme : kColourScheme;
    paint_opening_screen(screen_state().colours);
    // The hook stays set for all the steps of this input; the flags alone decide what it looks at.
    script_on_key(check_at_key);

    using Step = void (*)(FuzzedDataProvider&);
    const Step kSteps[] = {fuzz_edit_line, fuzz_scrolling_line, fuzz_menu,
                           fuzz_windows,   fuzz_error_box,      fuzz_dialog,
                           fuzz_options_menu, fuzz_structure};
    std::vector<Step> steps;
    int count = input.ConsumeIntegralInRange(1, 6);
    // A step may be picked more than once, and what it leaves in the run state, such as an edited
    // setting, is there for the next.
    for (int i = 0; i < count; ++i) steps.push_back(input.PickValueInArray(kSteps));
    std::string keys = input.ConsumeRandomLengthString(4096);
    // All keys are queued before the first step runs. The steps share the queue, each going on
    // from where the one before stopped, while their arguments come from the input bytes still
    // left.
    for (KeyCode key : keys_from(keys)) script_keys({key});
    // ScriptExhausted passes through the toolkit call and the step, so the checks after that call
    // are skipped, as are the remaining steps.
    try {
        for (Step step : steps) step(input);
    } catch (const ScriptExhausted&) {
        // The keys ran out in the middle of a step: nothing more to check.
    }
    return 0;
}
