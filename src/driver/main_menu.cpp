// The main menu and the options menu with its five dialogs.
#include "driver/main_menu.h"

#include <string>

#include "driver/generation_run.h"
#include "driver/structure_window.h"
#include "settings/settings.h"
#include "ui/console.h"
#include "ui/edit_line.h"
#include "ui/menu.h"
#include "ui/window.h"

namespace {

constexpr int kTitleRow = 24;
constexpr int kTitleColumn = 1;
// The screen's own version, kept whatever the release is called.
constexpr char kTitle[] =
    "Scriblet  Version 1.1  Procedure files for dBase III data files";
static_assert(sizeof kTitle - 1 + kTitleColumn <= kScreenColumns);

const char* const kMainMenuItems[] = {"Create Procedure File", "Change options",
                                      "Display Struct", "Exit", ""};
enum MainChoice { kCreate = 0, kChangeOptions = 1, kDisplayStruct = 2, kExit = 3 };

const char* const kOptionsMenuItems[] = {"Variable name prefix", "Procedure name prefix",
                                         "Output filename", "Format filename",
                                         "Default date", ""};

struct OptionDialog {
    const char* prompt;
    SettingKind kind;
    char* (*setting)(Settings&);
    int right;          // the prefixes need a narrower window
    int field_columns;  // 0: the field is as wide as its longest value; else it scrolls
};

constexpr int kPrefixDialogRight = 45;
constexpr int kWideDialogRight = 65;
// A file name shows in the 25 cells that held a whole name on the PC, and scrolls there.
constexpr int kFileNameColumns = 25;

const OptionDialog kOptionDialogs[] = {
    {"Enter variable prefix name: ", SettingKind::kVariablePrefix,
     [](Settings& s) { return s.variable_prefix; }, kPrefixDialogRight, 0},
    {"Enter procedure prefix name: ", SettingKind::kProcedurePrefix,
     [](Settings& s) { return s.procedure_prefix; }, kPrefixDialogRight, 0},
    {"Enter output filename: ", SettingKind::kOutputFileName,
     [](Settings& s) { return s.output_file_name; }, kWideDialogRight, kFileNameColumns},
    {"Enter format filename: ", SettingKind::kFormatFileName,
     [](Settings& s) { return s.format_file_name; }, kWideDialogRight, kFileNameColumns},
    {"Enter default date: ", SettingKind::kDefaultDate,
     [](Settings& s) { return s.default_date; }, kWideDialogRight, 0},
};

void edit_setting(const OptionDialog& dialog, char* text, Attribute attribute) {
    int max_length = setting_max_length(dialog.kind);
    if (dialog.field_columns > 0)
        edit_scrolling_line(text, ScrollingField{max_length, dialog.field_columns}, attribute,
                            kEditUpperCase);
    else
        edit_line(text, max_length, attribute, kEditUpperCase);
}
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
    const ColourScheme& colours = screen_state().colours;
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
    const ColourScheme& colours = screen_state().colours;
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
    // The value the dialog opens with is taken back as it stands, so a derived name that
    // the checks would refuse (MY-DATA\CUST.PRG) never holds the user in the dialog.
    const std::string opened = text;

    const Attribute attr = screen_state().colours.dialog_attr;
    WindowHandle window = open_window(19, 5, 21, dialog.right, attr, kSingleLine, kShadow);
    // However the edit ends, the text stands; a refused one is simply edited again.
    do {
        window_print(window, dialog.prompt, 0, 0, kWindowAttribute);
        edit_setting(dialog, text, attr);
    } while (text != opened &&
             check_setting(dialog.kind, text, run.settings.mend).verdict != SettingCheck::kAccepted);
    close_window(window);
}
