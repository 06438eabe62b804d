// The main menu, the options menu and its dialogs, and the structure window: screens
// against golden files, the dialogs' checks, and the keys the menus answer.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "driver/main_menu.h"
#include "driver/screen_state.h"
#include "settings/settings.h"
#include "fake_platform.h"
#include "golden.h"
#include "ui/keys.h"

namespace {

constexpr int kDialogRow = 20;

// The cells without the cursor line.
std::string cells_dump() {
    std::string dump = screen_dump();
    return dump.substr(0, dump.rfind("cursor "));
}

std::string cells_of_golden(const std::string& name) {
    std::string golden = read_file(std::string(SCRIBLET_GOLDEN_DIR) + "/screens/" + name + ".txt");
    return golden.substr(0, golden.rfind("cursor "));
}

// The run as start-up leaves it for cust.dbf, without the screen.
void start_run(bool mono = false) {
    RunState& run = run_state();
    run = RunState{};
    screen_state().colours = mono ? kMonochromeScheme : kColourScheme;
    std::strcpy(run.data_file_name, "CUST.DBF");
    derive_names(run);
}

class Menus : public DriverTest {
protected:
    // Runs the whole program on cust.dbf until the keys run out.
    void run_until_keys_end(std::initializer_list<KeyCode> keys,
                            const std::vector<std::string>& args = {"cust"}) {
        FakePlatform platform;
        script_keys(keys);
        EXPECT_THROW(run_program(platform, args), ScriptExhausted);
    }
};

TEST_F(Menus, OpeningScreenInBothSchemes) {
    paint_opening_screen(kColourScheme);
    expect_golden_screen("driver_opening_colour");
    ui_reset();
    paint_opening_screen(kMonochromeScheme);
    expect_golden_screen("driver_opening_mono");
}

TEST_F(Menus, MainMenuWithEachItemHighlighted) {
    for (int item = 0; item < 4; ++item) {
        ui_reset();
        FakePlatform platform;
        for (int i = 0; i < item; ++i) script_keys({kKeyDown});
        EXPECT_THROW(run_program(platform, {"cust"}), ScriptExhausted);
        expect_golden_screen("driver_main_menu_" + std::to_string(item));
    }
    ui_reset();
    run_until_keys_end({}, {"-M", "cust"});
    expect_golden_screen("driver_main_menu_mono");
}

TEST_F(Menus, OptionsMenuAndEachDialog) {
    run_until_keys_end({kKeyDown, kKeyEnter});
    expect_golden_screen("driver_options_menu");
    for (int index = 0; index < 5; ++index) {
        ui_reset();
        FakePlatform platform;
        script_keys({kKeyDown, kKeyEnter});
        for (int i = 0; i < index; ++i) script_keys({kKeyDown});
        script_keys({kKeyEnter});
        EXPECT_THROW(run_program(platform, {"cust"}), ScriptExhausted);
        expect_golden_screen("driver_dialog_" + std::to_string(index));
    }
    ui_reset();
    run_until_keys_end({kKeyDown, kKeyEnter, kKeyEnter}, {"cust", "-m"});
    expect_golden_screen("driver_dialog_mono");
}

TEST_F(Menus, StructureWindowIsPlainInTheColourScheme) {
    run_until_keys_end({kKeyDown, kKeyDown, kKeyEnter});
    expect_golden_screen("driver_structure_window");
    for (int col = 31; col <= 77; ++col) ASSERT_EQ(attr_at(1, col), 7) << col;
    EXPECT_EQ(row_text(1).substr(31, 47).find("Display Structure") != std::string::npos, true);
}

// Create Procedure File on a data file with its format file: the message window
// says the file is done and waits for its key over the main menu.
TEST_F(Menus, FinishedGenerationWaitsForAKey) {
    write_temp_file(dir_, "cust.fmt", "@ 2,5 SAY \"Name\" GET CUST->NAME\r\n");
    run_until_keys_end({kKeyEnter});
    expect_golden_screen("driver_generation_completed");
    EXPECT_NE(read_file("CUST.PRG").find("PROCEDURE"), std::string::npos);
}

// Create Procedure File on the example table: the hazards --check finds are counted,
// the mend offered, and after "Y" what the mend leaves is told.
TEST_F(Menus, GenerationOfTheExampleOffersTheMend) {
    const std::string examples = std::string(SCRIBLET_SOURCE_DIR) + "/examples/";
    for (const char* name : {"CUSTOMER.DBF", "CUSTOMER.FMT"})
        write_temp_file(dir_, name, read_file(examples + name));
    run_until_keys_end({kKeyEnter, ' '}, {"CUSTOMER"});
    expect_golden_screen("driver_generation_question");
    std::remove("CUSTOMER.PRG");
    ui_reset();
    run_until_keys_end({kKeyEnter, ' ', 'y', ' '}, {"CUSTOMER"});
    expect_golden_screen("driver_generation_not_mended");
}

// Every window closes back onto the opening screen, cell for cell.
TEST_F(Menus, ScreenAfterEveryWindowClosesIsTheOpeningScreen) {
    write_temp_file(dir_, "cust.fmt", "@ 2,5 SAY \"Name\" GET CUST->NAME\r\n");
    for (bool mono : {false, true}) {
        ui_reset();
        start_run(mono);
        run_state().data_file = std::fopen("cust.dbf", "rb");
        ASSERT_EQ(read_dbf_header(run_state().data_file, run_state().header,
                                  run_state().field_table), 6);
        paint_opening_screen(screen_state().colours);
        const std::string opening = cells_dump();
        EXPECT_EQ(opening, cells_of_golden(mono ? "driver_opening_mono" : "driver_opening_colour"));

        script_keys({kKeyDown, kKeyEnter});  // options
        for (int index = 0; index < 5; ++index) {
            for (int i = 0; i < index; ++i) script_keys({kKeyDown});
            script_keys({kKeyEnter, kKeyEnter});  // open the dialog, keep the value
        }
        script_keys({kKeyEsc});                         // back to the main menu
        script_keys({kKeyDown, kKeyDown, kKeyEnter, 'x'});  // structure, its one key
        script_keys({kKeyEnter, 'x', 'x'});  // a generation run, its key, no mend
        script_keys({kKeyEsc});          // leave
        main_menu_loop();
        EXPECT_EQ(keys_left(), 0);
        EXPECT_EQ(cells_dump(), opening);
        std::fclose(run_state().data_file);
        run_state().data_file = nullptr;
        EXPECT_NE(read_file("CUST.PRG").find("PROCEDURE"), std::string::npos)
            << "Create Procedure File ran a generation";
        std::remove("CUST.PRG");
    }
}

TEST_F(Menus, EscInTheMainMenuEndsAsExitDoes) {
    const std::vector<std::vector<KeyCode>> endings = {
        {kKeyEsc}, {kKeyUp, kKeyEnter}, {kKeyDown, kKeyDown, kKeyDown, kKeyEnter}};
    for (const std::vector<KeyCode>& keys : endings) {
        ui_reset();
        FakePlatform platform;
        for (KeyCode key : keys) script_keys({key});
        EXPECT_EQ(run_program(platform, {"cust"}), 0);
        EXPECT_EQ(keys_left(), 0);
        EXPECT_TRUE(platform.screen_ended);
        EXPECT_EQ(platform.out, "");
        EXPECT_EQ(row_text(4), std::string(kScreenColumns, ' '));
    }
}

TEST_F(Menus, EscInTheOptionsMenuReturnsToTheMainMenuAtItsFirstItem) {
    run_until_keys_end({kKeyDown, kKeyEnter, kKeyDown, kKeyEsc});
    EXPECT_EQ(cells_dump(), cells_of_golden("driver_main_menu_0"));
}

// Which dialog opens after these keys in the options menu.
TEST_F(Menus, OptionsMenuKeys) {
    const std::vector<KeyCode> dead = {'d',      'D',       '1',     ' ',    kKeyHome,
                                       kKeyEnd,  kKeyPgUp,  kKeyPgDn, kKeyTab, kKeyF1,
                                       kKeyF10,  kKeyLeft,  kKeyRight, kKeyIns, kKeyDel,
                                       kKeyBackspace};
    struct Case {
        const char* what;
        std::vector<KeyCode> keys;  // in the options menu
        const char* prompt;
    } cases[] = {
        {"Enter at once", {kKeyEnter}, "Enter variable prefix name: "},
        {"Down", {kKeyDown, kKeyEnter}, "Enter procedure prefix name: "},
        {"Up from the first wraps", {kKeyUp, kKeyEnter}, "Enter default date: "},
        {"Down past the last wraps",
         {kKeyDown, kKeyDown, kKeyDown, kKeyDown, kKeyDown, kKeyEnter},
         "Enter variable prefix name: "},
        {"Up twice", {kKeyUp, kKeyUp, kKeyEnter}, "Enter format filename: "},
        {"dead keys choose nothing", dead, nullptr},
        {"after a dialog the first item again",
         {kKeyDown, kKeyDown, kKeyEnter, kKeyEnter, kKeyEnter}, "Enter variable prefix name: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ui_reset();
        start_run();
        std::vector<KeyCode> keys = c.keys;
        if (c.prompt == nullptr) {
            keys.push_back(kKeyDown);
            keys.push_back(kKeyEnter);
        }
        for (KeyCode key : keys) script_keys({key});
        EXPECT_THROW(options_menu(), ScriptExhausted);
        std::string prompt = c.prompt ? c.prompt : "Enter procedure prefix name: ";
        EXPECT_EQ(row_text(kDialogRow).substr(6, prompt.size()), prompt);
    }
}

TEST_F(Menus, MainMenuDeadKeysAndWrapAround) {
    start_run();
    paint_opening_screen(kColourScheme);
    // Dead keys, then Up from the first item to "Exit"; Down past "Exit" to the first.
    script_keys({'c', 'E', kKeyHome, kKeyEnd, kKeyPgUp, kKeyPgDn, kKeyTab, kKeyF1, kKeyF10,
                 kKeyUp});
    EXPECT_THROW(main_menu_loop(), ScriptExhausted);
    EXPECT_EQ(cells_dump(), cells_of_golden("driver_main_menu_3"));

    ui_reset();
    paint_opening_screen(kColourScheme);
    script_keys({kKeyUp, kKeyDown});
    EXPECT_THROW(main_menu_loop(), ScriptExhausted);
    EXPECT_EQ(cells_dump(), cells_of_golden("driver_main_menu_0"));
}

struct DialogCase {
    int index;
    std::string typed;  // over an emptied field
    KeyCode ending;
    bool accepted;
    std::string stored;
};

TEST_F(Menus, DialogsRefuseTheirForbiddenCharacters) {
    const DialogCase cases[] = {
        {0, "X-", kKeyEnter, false, "X-"},
        {0, "X_", kKeyEnter, true, "X_"},
        {0, "x_", kKeyEnter, true, "X_"},
        {0, "", kKeyEnter, true, ""},
        {0, "A B", kKeyEnter, false, "A B"},
        {0, "P.", kKeyEnter, false, "P."},
        {0, "A\\", kKeyEnter, false, "A\\"},
        {0, "C:", kKeyEnter, false, "C:"},
        {0, "abcdef", kKeyEnter, true, "ABCD"},
        {0, "X_", kKeyEsc, true, "X_"},
        {0, "X-", kKeyEsc, false, "X-"},
        {1, "p1", kKeyUp, true, "P1"},
        {1, "P*", kKeyPgDn, false, "P*"},
        {1, "", kKeyEsc, true, ""},
        {2, "c:\\out\\cust.prg", kKeyEnter, true, "C:\\OUT\\CUST.PRG"},
        {2, "a b.prg", kKeyEnter, false, "A B.PRG"},
        {2, "out/cust.prg", kKeyEnter, false, "OUT/CUST.PRG"},
        {2, "", kKeyEnter, true, ""},
        {2, std::string(5000, 'f'), kKeyEnter, true, std::string(4095, 'F')},
        {2, "\x81" "ber.prg", kKeyEnter, true, "\x81" "BER.PRG"},
        {3, std::string(2048, '\x81'), kKeyEnter, true, std::string(2047, '\x81')},
        {0, "\x81", kKeyEnter, false, "\x81"},
        {1, "p\x9A", kKeyEsc, false, "P\x9A"},
        {3, "x.fmt", kKeyEsc, true, "X.FMT"},
        {3, "x;y", kKeyEnter, false, "X;Y"},
        {4, "'01/02/91'", kKeyEnter, false, "'01/02/91'"},
        {4, "\"01/02/91\"", kKeyEnter, true, "\"01/02/91\""},
        {4, "date()", kKeyEnter, true, "DATE()"},
        {4, "ctod(\"1/2/91\") .and. x", kKeyEnter, true, "CTOD(\"1/2/91\") .AND. X"},
        {4, "date() + 1", kKeyEnter, false, "DATE() + 1"},
        {4, "date()-1", kKeyEnter, false, "DATE()-1"},
        {4, "a\\b", kKeyEsc, false, "A\\B"},
        // An empty or blank date would store nothing, so the procedure file could not
        // compile: it comes back for editing, though an empty value passes elsewhere.
        {4, "", kKeyEnter, false, ""},
        {4, "   ", kKeyEsc, false, "   "},
    };
    for (const DialogCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.index) + " " + c.typed);
        ui_reset();
        start_run();
        paint_opening_screen(kColourScheme);
        const std::string before = cells_dump();
        script_keys({kKeyHome});
        for (int i = 0; i < 30; ++i) script_keys({kKeyDel});
        script_text(c.typed);
        script_keys({c.ending});
        Settings& settings = run_state().settings;
        char* const setting[] = {settings.variable_prefix, settings.procedure_prefix,
                                 settings.output_file_name, settings.format_file_name,
                                 settings.default_date};
        if (c.accepted) {
            ASSERT_NO_THROW(option_dialog(c.index));
            EXPECT_EQ(cells_dump(), before) << "the dialog closed";
        } else {
            // Refused: the prompt again and the text as typed, for editing once more.
            EXPECT_THROW(option_dialog(c.index), ScriptExhausted);
            std::string field = row_text(kDialogRow).substr(6);
            EXPECT_EQ(field.substr(field.find(": ") + 2, c.stored.size()), c.stored);
            EXPECT_EQ(screen_cursor_col(), static_cast<int>(field.find(": ")) + 8);
            EXPECT_EQ(bell_count(), 0);
        }
        EXPECT_EQ(std::string(setting[c.index]), c.stored);
    }
}

// Under --mend every name made from a prefix must be a dBase name: one that does not
// begin one comes back for editing; without the mend it stands.
TEST_F(Menus, DialogsUnderTheMendRefusePrefixesThatBeginNoName) {
    struct Case {
        int index;
        const char* typed;
        bool mend;
        bool accepted;
    };
    const Case cases[] = {
        {0, "1X", true, false},  {0, "1X", false, true}, {1, "_A", true, false}, {1, "_A", false, true},
        {0, "A\"B", true, false}, {0, "X1_", true, true},  {1, "", true, true},    {0, "m", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.index) + " " + c.typed + (c.mend ? " --mend" : ""));
        ui_reset();
        start_run();
        run_state().settings.mend = c.mend;
        paint_opening_screen(kColourScheme);
        script_keys({kKeyHome});
        for (int i = 0; i < 30; ++i) script_keys({kKeyDel});
        script_text(c.typed);
        script_keys({kKeyEnter});
        if (c.accepted) {
            EXPECT_NO_THROW(option_dialog(c.index));
            continue;
        }
        EXPECT_THROW(option_dialog(c.index), ScriptExhausted);
        if (c.index == 0 && std::string(c.typed) == "1X") expect_golden_screen("driver_dialog_mend_refused");
    }
}

// Insert mode lets any code into the field; a control code would split the generated
// statements, so every setting refuses it and gives the text back for editing.
TEST_F(Menus, DialogsRefuseControlCodesInEverySetting) {
    const KeyCode codes[] = {kKeyTab, 10, 1, 31, 127};
    for (int index = 0; index < 5; ++index) {
        for (KeyCode code : codes) {
            SCOPED_TRACE(std::to_string(index) + " code " + std::to_string(code));
            ui_reset();
            start_run();
            script_keys({kKeyHome});
            for (int i = 0; i < 30; ++i) script_keys({kKeyDel});
            script_keys({kKeyIns, 'A', code, kKeyEnter});
            EXPECT_THROW(option_dialog(index), ScriptExhausted);
            Settings& settings = run_state().settings;
            const char* const setting[] = {settings.variable_prefix, settings.procedure_prefix,
                                           settings.output_file_name, settings.format_file_name,
                                           settings.default_date};
            EXPECT_EQ(std::string(setting[index]), std::string("A") + static_cast<char>(code));
        }
    }
}

TEST_F(Menus, RefusedTextIsEditedFurtherNotRestarted) {
    start_run();
    // X- is refused and comes back as X-: End, Backspace and _ make it X_.
    script_text("X-");
    script_keys({kKeyEnter, kKeyEnd, kKeyBackspace, '_', kKeyEnter});
    option_dialog(0);
    EXPECT_STREQ(run_state().settings.variable_prefix, "X_");
    EXPECT_EQ(keys_left(), 0);
}

TEST_F(Menus, ValueTheDialogOpenedWithIsTakenBackUnchecked) {
    // A derived name may hold what a typed one may not: left as it is, it stands.
    const std::string derived = "MY-DATA\\CUST.PRG";
    for (KeyCode ending : {kKeyEnter, kKeyEsc}) {
        start_run();
        std::strcpy(run_state().settings.output_file_name, derived.c_str());
        script_keys({kKeyEnd, 'x', kKeyBackspace, ending});
        option_dialog(2);
        EXPECT_EQ(run_state().settings.output_file_name, derived);
        EXPECT_EQ(keys_left(), 0);
    }
    // Once edited into another value the checks apply: the hyphen sends it back.
    start_run();
    std::strcpy(run_state().settings.output_file_name, derived.c_str());
    script_keys({kKeyEnd, kKeyLeft, kKeyLeft, kKeyLeft, kKeyLeft, '2', kKeyEnter});
    EXPECT_THROW(option_dialog(2), ScriptExhausted);
    EXPECT_STREQ(run_state().settings.output_file_name, "MY-DATA\\CUST2PRG");
}

// Start-up derives names longer than the field's 25 cells from a data file there.
const std::string kLongDirectory = "averyverylongfoldername/anotherlongfolder";

class LongNames : public Menus {
protected:
    void SetUp() override {
        Menus::SetUp();
        ASSERT_EQ(mkdir("averyverylongfoldername", 0777), 0);
        ASSERT_EQ(mkdir(kLongDirectory.c_str(), 0777), 0);
        for (const char* name : {"/cust.dbf", "/customers_list.dbf"})
            write_temp_file(dir_, kLongDirectory + name, dbf_bytes(customer()));
    }
    // The program on the data file, at the output filename dialog, then these keys.
    void at_output_dialog(const std::string& data, const std::vector<KeyCode>& keys,
                          const std::string& typed = "") {
        FakePlatform platform;
        script_keys({kKeyDown, kKeyEnter, kKeyDown, kKeyDown, kKeyEnter});
        for (KeyCode key : keys) script_keys({key});
        script_text(typed);
        EXPECT_THROW(run_program(platform, {kLongDirectory + "/" + data}), ScriptExhausted);
    }
    std::string field_cells() { return row_text(kDialogRow).substr(29, 26); }
};

TEST_F(LongNames, DerivedNameOpensWholeAndUneditedStandsAsItIs) {
    const std::string derived = "AVERYVERYLONGFOLDERNAME\\ANOTHERLONGFOLDER\\CUST";
    at_output_dialog("cust", {});
    expect_golden_screen("driver_dialog_long_name");
    EXPECT_EQ(field_cells(), derived.substr(0, 25) + " ");
    EXPECT_STREQ(run_state().settings.output_file_name, (derived + ".PRG").c_str());

    for (int index : {2, 3}) {
        for (KeyCode ending : {kKeyEnter, kKeyEsc, kKeyDown}) {
            start_run();
            Settings& settings = run_state().settings;
            char* name = index == 2 ? settings.output_file_name : settings.format_file_name;
            const std::string whole = derived + (index == 2 ? ".PRG" : ".FMT");
            std::strcpy(name, whole.c_str());
            script_keys({ending});
            option_dialog(index);
            EXPECT_EQ(std::string(name), whole) << index << " " << ending;
        }
    }
}

TEST_F(LongNames, EndOfASixtyCharacterNameIsSeenAndEdited) {
    const std::string derived = "AVERYVERYLONGFOLDERNAME\\ANOTHERLONGFOLDER\\CUSTOMERS_LIST.PRG";
    ASSERT_EQ(derived.size(), 60u);
    at_output_dialog("customers_list", {kKeyEnd, kKeyBackspace, kKeyBackspace, kKeyBackspace},
                     "txt");
    expect_golden_screen("driver_dialog_long_name_edited");
    // The last 25 characters, the cursor just past them.
    const std::string edited = derived.substr(0, 57) + "TXT";
    EXPECT_EQ(field_cells(), edited.substr(35) + " ");
    EXPECT_EQ(screen_cursor_col(), 29 + 25);
    EXPECT_EQ(run_state().settings.output_file_name, edited);

    // Home shows the start again; Enter keeps the whole edited name.
    ui_reset();
    start_run();
    std::strcpy(run_state().settings.output_file_name, derived.c_str());
    script_keys({kKeyEnd, kKeyBackspace, kKeyBackspace, kKeyBackspace});
    script_text("txt");
    script_keys({kKeyHome});
    script_on_key([this, &edited] {
        if (keys_left() == 1) {
            EXPECT_EQ(field_cells(), edited.substr(0, 25) + " ");
        }
    });
    script_keys({kKeyEnter});
    option_dialog(2);
    EXPECT_EQ(run_state().settings.output_file_name, edited);
}

TEST_F(LongNames, FourThousandBytePasteIsTakenWhole) {
    std::string pasted;
    while (pasted.size() < 3990) pasted += "abcdefghi\\";
    pasted += "custom.prg";
    ASSERT_EQ(pasted.size(), 4000u);
    at_output_dialog("cust", {}, pasted);
    expect_golden_screen("driver_dialog_long_paste");
    std::string held = pasted;
    for (char& c : held) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_EQ(run_state().settings.output_file_name, held);
    EXPECT_EQ(field_cells(), held.substr(held.size() - 25) + " ");
    EXPECT_EQ(screen_cursor_col(), 29 + 25);
}

}  // namespace
