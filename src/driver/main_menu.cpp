// The main menu, the options menu with its five dialogs, and the structure window.
#include "driver/main_menu.h"

#include <cstring>

#include "dbf/structure.h"
#include "generator/generator.h"
#include "run_state.h"
#include "ui/console.h"
#include "ui/edit_line.h"
#include "ui/menu.h"
#include "ui/window.h"

// The asterisk stands twice in each set, as it always has; it changes nothing.
const char kPrefixForbiddenChars[] = " ?*'{}[]!@#$%^&*()-+|\\/~`;:.";
const char kFileNameForbiddenChars[] = " ?*'{}[]!@#$%^&*()-+|/~`;";
const char kDateForbiddenChars[] = "?*'{}[]!@#$%^&*-+|\\~`;";
static_assert(sizeof kPrefixForbiddenChars - 1 == 28);
static_assert(sizeof kFileNameForbiddenChars - 1 == 25);
static_assert(sizeof kDateForbiddenChars - 1 == 22);

namespace {

constexpr int kSingleLine = 1;
constexpr int kDoubleLine = 2;
constexpr int kShadow = 1;
constexpr Attribute kStructureAttr = 7;  // plain in both schemes

constexpr int kTitleRow = 24;
constexpr int kTitleColumn = 1;
constexpr char kTitle[] =
    "Scriblet  Version " SCRIBLET_VERSION "  Procedure files for dBase III data files";
static_assert(sizeof kTitle - 1 + kTitleColumn <= kScreenColumns);

const char* const kMainMenuItems[] = {"Create Procedure File", "Change options",
                                      "Display Struct", "Exit", ""};
enum MainChoice { kCreate = 0, kChangeOptions = 1, kDisplayStruct = 2, kExit = 3 };

const char* const kOptionsMenuItems[] = {"Variable name prefix", "Procedure name prefix",
                                         "Output filename", "Format filename",
                                         "Default date", ""};

struct OptionDialog {
    const char* prompt;
    char* (*setting)(Settings&);
    int max_length;
    const char* forbidden;
    int right;  // the prefixes need a narrower window
};

constexpr int kPrefixDialogRight = 45;
constexpr int kWideDialogRight = 65;

const OptionDialog kOptionDialogs[] = {
    {"Enter variable prefix name: ", [](Settings& s) { return s.variable_prefix; },
     kPrefixMax, kPrefixForbiddenChars, kPrefixDialogRight},
    {"Enter procedure prefix name: ", [](Settings& s) { return s.procedure_prefix; },
     kPrefixMax, kPrefixForbiddenChars, kPrefixDialogRight},
    {"Enter output filename: ", [](Settings& s) { return s.output_file_name; },
     kEditedFileNameMax, kFileNameForbiddenChars, kWideDialogRight},
    {"Enter format filename: ", [](Settings& s) { return s.format_file_name; },
     kEditedFileNameMax, kFileNameForbiddenChars, kWideDialogRight},
    {"Enter default date: ", [](Settings& s) { return s.default_date; }, kDefaultDateMax,
     kDateForbiddenChars, kWideDialogRight},
};
constexpr int kOptionCount = sizeof kOptionDialogs / sizeof kOptionDialogs[0];

}  // namespace

void paint_opening_screen(const ColourScheme& colours) {
    fill_screen(colours.screen_attr, 0);
    set_cursor(kTitleRow, kTitleColumn);
    set_attribute(colours.title_attr);
    put_string(kTitle);
    // Left in force for whatever writes on the background later.
    set_attribute(colours.screen_attr);
}

void main_menu_loop() {
    const ColourScheme& colours = run_state().colours;
    WindowHandle window =
        open_window(3, 1, 8, 25, colours.main_attr, kDoubleLine, kShadow);
    window_title(window, "Main Menu", colours.main_highlight_attr);
    for (;;) {
        int choice = menu_select(kMainMenuItems, colours.main_attr,
                                 colours.main_highlight_attr, 4, 3);
        if (choice == kCreate)
            generate_procedure_file(run_state());
        else if (choice == kChangeOptions)
            options_menu();
        else if (choice == kDisplayStruct)
            show_structure_window();
        else
            break;  // "Exit", or Esc
    }
    close_window(window);
}

void options_menu() {
    const ColourScheme& colours = run_state().colours;
    WindowHandle window =
        open_window(10, 20, 16, 45, colours.options_attr, kSingleLine, kShadow);
    window_title(window, "Options menu", colours.options_highlight_attr);
    for (;;) {
        int choice = menu_select(kOptionsMenuItems, colours.options_attr,
                                 colours.options_highlight_attr, 11, 21);
        if (choice < 0) break;
        option_dialog(choice);
    }
    close_window(window);
}

void option_dialog(int index) {
    if (index < 0 || index >= kOptionCount) return;
    const OptionDialog& dialog = kOptionDialogs[index];
    RunState& run = run_state();
    char* text = dialog.setting(run.settings);
    // A derived name may be longer than an edited one may be; it is cut on opening,
    // whatever the user does next.
    if (static_cast<int>(std::strlen(text)) > dialog.max_length) text[dialog.max_length] = '\0';

    WindowHandle window = open_window(19, 5, 21, dialog.right, run.colours.dialog_attr,
                                      kSingleLine, kShadow);
    // However the edit ends, the text stands; a refused one is simply edited again.
    do {
        window_print(window, dialog.prompt, 0, 0, kWindowAttribute);
        edit_line(text, dialog.max_length, run.colours.dialog_attr, kEditUpperCase);
    } while (std::strpbrk(text, dialog.forbidden) != nullptr);
    close_window(window);
}

void show_structure_window() {
    const RunState& run = run_state();
    WindowHandle window =
        open_window(run.structure_row - 1, run.structure_column - 1, run.structure_row + 20,
                    run.structure_column + 45, kStructureAttr, kSingleLine, kShadow);
    window_title(window, "Display Structure", kWindowAttribute);
    display_structure(run);
    hide_cursor();
    close_window(window);
}
