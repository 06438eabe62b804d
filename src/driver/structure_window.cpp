// "Display Struct": the structure window and the pages of the listing inside it.
#include "driver/structure_window.h"

#include <string>
#include <string_view>

#include "dbf/structure.h"
#include "driver/screen_state.h"
#include "ui/console.h"
#include "ui/screen.h"
#include "ui/window.h"

namespace {

constexpr Attribute kStructureAttr = 7;  // plain in both schemes

// The prompt between pages stands at a fixed place on the screen, below the last
// field row of a page; the cleared area runs from the first field row down to it.
constexpr int kPromptRow = 20;
constexpr int kPromptColumn = 32;
constexpr int kFirstFieldRow = 4;     // rows below the origin: name, count, date, heading
constexpr int kClearedRows = 15;      // field rows 4-18 and the prompt's row
constexpr int kClearedColumns = 44;
constexpr Attribute kPlain = 7;
constexpr const char* kPrompt = "Press any key to continue";
// A line end on standard output: the cursor goes to column 0 of the next row.
constexpr const char* kLineEnd = "\r\n";

// Codes that teletype output acts on instead of showing them.
bool is_teletype_control(unsigned char c) { return c == 7 || c == 8 || c == 10 || c == 13; }

// Console text output of text that may come from the data file or its name: a
// control code there is shown as its glyph, so no name can ring the bell, move the
// cursor or scroll the screen.
void write_held(const std::string& text) {
    std::string run;
    for (char c : text) {
        if (!is_teletype_control(static_cast<unsigned char>(c))) {
            run += c;
            continue;
        }
        if (!run.empty()) console_write(run.c_str());
        run.clear();
        int row = screen_cursor_row(), col = screen_cursor_col();
        Cell cell = screen_cell(row, col);
        cell.character = static_cast<unsigned char>(c);
        set_screen_cell(row, col, cell);
        set_cursor(row, col + 1);
    }
    if (!run.empty()) console_write(run.c_str());
}

std::string_view last_characters(std::string_view text, std::size_t count) {
    return text.size() > count ? text.substr(text.size() - count) : text;
}

}  // namespace

void show_structure_window() {
    const ScreenState& screen = screen_state();
    WindowHandle window =
        open_window(screen.structure_row - 1, screen.structure_column - 1, screen.structure_row + 20,
                    screen.structure_column + 45, kStructureAttr, kSingleLine, kShadow);
    window_title(window, "Display Structure", kWindowAttribute);
    display_structure(run_state());
    hide_cursor();
    close_window(window);
}

void display_structure(const RunState& run) {
    const int origin_row = screen_state().structure_row, origin_col = screen_state().structure_column;
    const DbfHeader& header = run.header;
    const FieldTable& table = run.stored_table;

    set_cursor(origin_row, origin_col);
    write_held(structure_name_line(last_characters(run.data_file_name, kStructureNameShown)));
    set_cursor(origin_row + 1, origin_col);
    write_held(structure_count_line(header.record_count));
    console_write(kLineEnd);
    set_cursor(origin_row + 2, origin_col);
    write_held(structure_date_line(header));
    console_write(kLineEnd);
    set_cursor(origin_row + 3, origin_col);
    write_held(structure_heading_line());
    console_write(kLineEnd);

    int page_row = 0;
    for (int i = 0; i < table.count; ++i) {
        set_cursor(origin_row + kFirstFieldRow + page_row, origin_col);
        ++page_row;
        write_held(structure_field_row(i + 1, table.fields[i]));
        if (page_row == kStructurePageRows) {
            set_cursor(kPromptRow, kPromptColumn);
            Attribute previous = set_attribute(kPlain);
            put_string(kPrompt);
            set_attribute(previous);
            read_key();
            clear_region(origin_row + kFirstFieldRow, origin_col,
                         origin_row + kFirstFieldRow + kClearedRows - 1,
                         origin_col + kClearedColumns - 1, kPlain);
            page_row = 0;
        }
    }
    read_key();
}
