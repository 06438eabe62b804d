// Start-up: the command line, the name prompt, the three failures, the names derived
// from the data file name, and the orderly end.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "dbf_builder.h"
#include "driver/screen_state.h"
#include "settings/settings.h"
#include "fake_platform.h"
#include "golden.h"
#include "ui/keys.h"

namespace {

// The prompt is 28 characters long and is written from column 0 of row 0, so the entry field
// begins at column 28. The prompt test below uses this size for both the text it expects and the
// column whose attribute it reads.
const std::string kPrompt = "Enter Dbase data file name: ";

// Only the last four characters decide whether .DBF is added. CUST.DB and CUST.PRG therefore gain
// it although they contain a dot, and "cust.dbf " gains a second one because its trailing blank
// spoils the match. The rows "a" and "DBF" are shorter than the extension, so the check has to
// cope with names under four characters.
TEST(NormaliseDataFileName, UpperCasesAndAppendsOnlyAMissingDbf) {
    struct Case {
        const char* given;
        const char* expected;
    } cases[] = {
        {"cust.dbf", "CUST.DBF"},      {"ab", "AB.DBF"},
        {"a", "A.DBF"},                {"CUST.DB", "CUST.DB.DBF"},
        {"CUST.PRG", "CUST.PRG.DBF"},  {"DBF", "DBF.DBF"},
        {".dbf", ".DBF"},              {"cust.dbf ", "CUST.DBF .DBF"},
        {"data/Cust.Dbf", "DATA/CUST.DBF"}, {"my cust", "MY CUST.DBF"},
        // Only a to z change: code page 437 letters above 0x7F stay as they are.
        {"caf\x82", "CAF\x82.DBF"},
    };
    for (const Case& c : cases) {
        // The name is changed in place and can grow by four characters, so the buffer needs that
        // much room beyond the given text. The longest row here has 13 characters.
        char name[32];
        std::strcpy(name, c.given);
        normalise_data_file_name(name);
        EXPECT_STREQ(name, c.expected) << c.given;
    }
}

TEST(DeriveNames, ReplaceTheExtensionWithBackslashesAndAliasFromTheOwnName) {
    struct Case {
        const char* data;
        const char* output;
        const char* format;
        const char* alias;
    } cases[] = {
        {"CUST.DBF", "CUST.PRG", "CUST.FMT", "CUST->"},
        {"DATA/CUSTOMER.DBF", "DATA\\CUSTOMER.PRG", "DATA\\CUSTOMER.FMT", "CUSTOMER->"},
        {"C:\\DATA\\CUST.DBF", "C:\\DATA\\CUST.PRG", "C:\\DATA\\CUST.FMT", "CUST->"},
        {"C:CUST.DBF", "C:CUST.PRG", "C:CUST.FMT", "CUST->"},
        {"/TMP/A\\B/C.DBF", "\\TMP\\A\\B\\C.PRG", "\\TMP\\A\\B\\C.FMT", "C->"},
        {"MY C\x81ST.DBF", "MY C\x81ST.PRG", "MY C\x81ST.FMT", "MY C\x81ST->"},
        {"CUST.PRG.DBF", "CUST.PRG.PRG", "CUST.PRG.FMT", "CUST.PRG->"},
        {".DBF", ".PRG", ".FMT", "->"},
    };
    for (const Case& c : cases) {
        RunState run;
        std::strcpy(run.data_file_name, c.data);
        derive_names(run);
        EXPECT_STREQ(run.settings.output_file_name, c.output) << c.data;
        EXPECT_STREQ(run.settings.format_file_name, c.format) << c.data;
        EXPECT_STREQ(run.alias_prefix, c.alias) << c.data;
        // Slashes become backslashes only in the two derived names. The data file name has to keep
        // its slashes, as it is the one reported to the user and compared in the tests below.
        EXPECT_STREQ(run.data_file_name, c.data) << "the data file name keeps what was given";
    }
}

TEST(DeriveNames, LongestNameFitsItsBuffers) {
    RunState run;
    // With ".DBF" added the name has kNameCapacity - 1 characters, which leaves one for the
    // terminating zero. The alias drops four characters and gains the two of "->", hence the size
    // minus 2 expected below.
    std::string name(kNameCapacity - 5, 'A');
    name += ".DBF";
    std::strcpy(run.data_file_name, name.c_str());
    derive_names(run);
    EXPECT_EQ(std::string(run.settings.output_file_name), name.substr(0, name.size() - 4) + ".PRG");
    EXPECT_EQ(std::strlen(run.alias_prefix), name.size() - 2);
}

// The scan starts at element 0, so a program that is itself called -M turns monochrome on. It
// stops at "--": the switch counts in {"-m", "--"} but not in {"--", "-M"}. Longer words such as
// -Mono do not match.
TEST(MonoSwitch, WholeArgumentInEitherCaseAndTheProgramNameCounts) {
    struct Case {
        std::vector<std::string> argv;
        bool mono;
    } cases[] = {
        {{"scriblet"}, false},         {{"scriblet", "-M"}, true},
        {{"scriblet", "-m"}, true},    {{"scriblet", "x", "-M"}, true},
        {{"scriblet", "-Mono"}, false}, {{"scriblet", "M"}, false},
        {{"scriblet", "--M"}, false},  {{"-M"}, true},
        {{"scriblet", "--", "-M"}, false}, {{"scriblet", "-m", "--"}, true},
        {{"--", "x"}, false},
    };
    for (Case& c : cases) {
        std::vector<char*> argv;
        // The pointers lead into the strings of the case, so those must not change until the call
        // is over. No null pointer is added at the end as a real argv has, so has_mono_switch must
        // stop by the count.
        for (std::string& arg : c.argv) argv.push_back(arg.data());
        EXPECT_EQ(has_mono_switch(static_cast<int>(argv.size()), argv.data()), c.mono)
            << c.argv.back();
    }
    EXPECT_EQ(choose_colours(3, false).screen_attr, kColourScheme.screen_attr);
    EXPECT_EQ(choose_colours(3, true).screen_attr, kMonochromeScheme.screen_attr);
    // Video mode 7 is enough to select the monochrome scheme without the switch; in mode 3 the
    // switch decides.
    EXPECT_EQ(choose_colours(7, false).screen_attr, kMonochromeScheme.screen_attr);
    EXPECT_EQ(choose_colours(7, true).dialog_attr, kMonochromeScheme.dialog_attr);
}

using StartUp = DriverTest;

// Each case runs to the main menu (left with Esc) or to a start-up failure.
TEST_F(StartUp, ArgumentTable) {
    // The rows follow one count. Without a mono switch exactly one counted argument runs unasked;
    // with one, exactly two do, the switch being one of them. Any other count prompts. So {"-M"}
    // asks, {"-m", "cust"} does not, and {"-M", "-m"} is not asked either, yet holds no name and
    // fails. --mend and the first "--" are left out of the count, while --help beside a name is in
    // it.
    struct Case {
        const char* what;
        std::vector<std::string> args;
        std::string typed;  // keys at the prompt, if one is shown
        int video_mode;
        bool asked;
        bool mono;
        const char* opened;  // nullptr: "Must specify filename"
        // Has a default so that only the rows with the switch need to give it.
        bool mend = false;
    } cases[] = {
        {"no arguments", {}, "cust\r", 3, true, false, "CUST.DBF"},
        {"one name", {"cust"}, "", 3, false, false, "CUST.DBF"},
        {"switch first", {"-m", "cust"}, "", 3, false, true, "CUST.DBF"},
        {"switch last", {"cust", "-M"}, "", 3, false, true, "CUST.DBF"},
        {"switch alone", {"-M"}, "cust\r", 3, true, true, "CUST.DBF"},
        {"two names: the last is offered", {"a", "b"}, "\r", 3, true, false, "B.DBF"},
        {"switch twice", {"-M", "-m"}, "", 3, false, true, nullptr},
        {"--help beside a name counts", {"cust", "--help"}, "\r", 3, true, false, "CUST.DBF"},
        {"-- ends the switches", {"--", "-m"}, "", 3, false, false, "-M.DBF"},
        {"-- is not counted", {"-M", "--", "cust"}, "", 3, false, true, "CUST.DBF"},
        {"-- alone", {"--"}, "cust\r", 3, true, false, "CUST.DBF"},
        {"a second -- is a name", {"--", "--"}, "", 3, false, false, "--.DBF"},
        {"monochrome display", {"cust"}, "", 7, false, true, "CUST.DBF"},
        {"name with extension", {"cust.dbf"}, "", 3, false, false, "CUST.DBF"},
        {"three names", {"a", "b", "cust"}, "\r", 3, true, false, "CUST.DBF"},
        {"--mend and a name", {"--mend", "cust"}, "", 3, false, false, "CUST.DBF", true},
        {"both switches", {"cust", "--mend", "-M"}, "", 3, false, true, "CUST.DBF", true},
        {"--mend alone", {"--mend"}, "cust\r", 3, true, false, "CUST.DBF", true},
        // The long switches by any start that names one alone, each counted as in full.
        {"--me is --mend", {"--me", "cust"}, "", 3, false, false, "CUST.DBF", true},
        {"--m alone is --mend alone", {"--m"}, "cust\r", 3, true, false, "CUST.DBF", true},
        {"--he beside a name counts as --help does", {"cust", "--he"}, "\r", 3, true, false, "CUST.DBF"},
        {"--vers beside a name counts as --version does", {"--vers", "cust"}, "\r", 3, true, false,
         "CUST.DBF"},
    };
    // These are the names other than cust.dbf that the rows open. Two of them look like switches,
    // so a word after "--" that was still read as a switch would not give the expected file.
    write_temp_file(dir_, "b.dbf", dbf_bytes(customer()));
    write_temp_file(dir_, "-m.dbf", dbf_bytes(customer()));
    write_temp_file(dir_, "--.dbf", dbf_bytes(customer()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The row "switch twice" ends without reading its Esc. A later row can find keys_left() at
        // 0 only if the script is emptied here first.
        ui_reset();
        FakePlatform platform;
        set_screen_video_mode(c.video_mode);
        // The order of these two calls is the order of reading: the prompt takes the typed text up
        // to its ending key, and the Esc is left for the main menu.
        script_text(c.typed);
        script_keys({kKeyEsc});  // leaves the main menu
        int status = run_program(platform, c.args);
        EXPECT_EQ(platform.prompts, c.asked ? 1 : 0);
        EXPECT_EQ(screen_state().colours.screen_attr,
                  (c.mono ? kMonochromeScheme : kColourScheme).screen_attr);
        EXPECT_EQ(run_state().settings.mend, c.mend);
        if (c.opened != nullptr) {
            EXPECT_EQ(status, 0);
            EXPECT_STREQ(run_state().data_file_name, c.opened);
            // A prompt leaves the cursor on its own line, so the program writes one line feed
            // after it. Without a prompt nothing at all goes to standard output on a good start.
            EXPECT_EQ(platform.out, c.asked ? "\n" : "");
            // No key left over shows that the prompt appeared only where expected and that a
            // single Esc was enough to leave the menu.
            EXPECT_EQ(keys_left(), 0);
        } else {
            EXPECT_EQ(status, 1);
            EXPECT_EQ(platform.out, "\nMust specify filename\n");
            EXPECT_EQ(platform.screens, 0);
        }
        EXPECT_EQ(platform.err, "");
    }
}

TEST_F(StartUp, NamePromptOpensUberDbfWhenUberIsTyped) {
    // Typed in overwrite mode, as the prompt starts; ber.dbf is what a dropped ü named.
    write_temp_file(dir_, "\xc3\xbc" "ber.dbf", dbf_bytes(customer()));
    // A decoy: if the first letter were lost on the way from the prompt to the folder, this file
    // would be found and refused, and the status would be 1 instead of 0.
    write_temp_file(dir_, "ber.dbf", "not a data file");
    FakePlatform platform;
    // The keyboard gives the letter as code page 437 byte 0x81, while the file name on disk holds
    // it as the UTF-8 pair C3 BC. The literal is split because b and e are hex digits and would
    // otherwise be read as part of the escape.
    script_text("\x81" "ber\r");
    script_keys({kKeyEsc});
    EXPECT_EQ(run_program(platform, {}), 0);
    EXPECT_STREQ(run_state().data_file_name, "\x81" "BER.DBF");
    EXPECT_EQ(run_state().field_table.count, 6);
    EXPECT_EQ(platform.out, "\n");
}

// A switch the program does not have, before "--", is a usage error whatever else is
// given: nothing asked, nothing opened, nothing drawn.
TEST_F(StartUp, UnknownSwitchIsAUsageError) {
    // The first unknown switch in order is the one named, with known ones passed over: {"-a",
    // "-b", "cust"} reports -a and {"--version", "-v"} reports -v. The pair C2 9B is well-formed
    // UTF-8, but it stands for a control character and so is shown by its codes, unlike C3 BC,
    // which is a letter.
    const struct {
        std::vector<std::string> args;
        const char* named;
    } cases[] = {
        {{"-x"}, "-x"},
        {{"-X"}, "-X"},
        {{"-h"}, "-h"},
        {{"--bogus"}, "--bogus"},
        {{"-Mono", "cust"}, "-Mono"},
        {{"-"}, "-"},
        {{"cust", "-mM"}, "-mM"},
        {{"-M", "--Help"}, "--Help"},
        {{"--version", "-v"}, "-v"},
        {{"-a", "-b", "cust"}, "-a"},
        {{"-x", "--", "cust"}, "-x"},
        {{"--=", "--"}, "--="},
        // Only a start of a switch is one: nothing longer, no value, no other case.
        {{"--mendx", "cust"}, "--mendx"},
        {{"--mend=yes", "cust"}, "--mend=yes"},
        {{"--No", "cust"}, "--No"},
        // Bytes that are no UTF-8, or control codes, by their codes; UTF-8 as it is.
        {{"-\xff"}, "-\\xFF"},
        {{"-\x1b]0;x\x07"}, "-\\x1B]0;x\\x07"},
        {{"-\xc2\x9b"}, "-\\xC2\\x9B"},
        {{"-\xc3\xbc"}, "-\xc3\xbc"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.front());
        ui_reset();
        FakePlatform platform;
        // Status 2 sets a wrong command line apart from the start-up failures, which end with 1.
        EXPECT_EQ(run_program(platform, c.args), 2);
        EXPECT_EQ(platform.err, std::string("scriblet: unknown option '") + c.named +
                                    "'\nTry 'scriblet --help' for more information.\n");
        EXPECT_EQ(platform.out, "");
        // Neither counter goes below zero, so a sum of 0 means there was no prompt and no screen.
        EXPECT_EQ(platform.prompts + platform.screens, 0);
        EXPECT_EQ(run_state().data_file, nullptr);
    }
    // After "--" the same words are names.
    ui_reset();
    FakePlatform platform;
    // The word is now a name, upper-cased and given its extension. The run fails with status 1
    // because no such file exists, not with 2 for a bad switch.
    EXPECT_EQ(run_program(platform, {"--", "-x"}), 1);
    EXPECT_EQ(platform.out, "\nerror accessing -X.DBF\n");
    EXPECT_EQ(platform.err, "");
}

// Every text written before the full screen, or instead of it, ends its line.
TEST_F(StartUp, EveryMessageBeforeTheScreenEndsWithALineFeed) {
    write_temp_file(dir_, "junk.dbf", "not a data file at all, not even close to one");
    // Each command line ends by a different route: the usage, the version, no name given, a file
    // not found, a file that is no table, an unknown switch, and a prompt that is needed but
    // cannot be shown.
    const std::vector<std::vector<std::string>> command_lines = {
        {"--help"}, {"--version"}, {"-M", "-M"}, {"missing"}, {"junk"}, {"-x"}, {"a", "b"}};
    for (const auto& args : command_lines) {
        SCOPED_TRACE(args.front());
        ui_reset();
        FakePlatform platform;
        // Two names call for a prompt. Without a terminal the run must say so instead, which
        // brings that text under the test too.
        platform.has_terminal = false;
        run_program(platform, args);
        std::string written = platform.out + platform.err;
        // An empty stream passes both checks below, so a run that wrote nothing would go unnoticed
        // without this. The empty() tests come first because back() on an empty string is
        // undefined.
        ASSERT_FALSE(written.empty());
        EXPECT_EQ(platform.out.empty() || platform.out.back() == '\n', true) << platform.out;
        EXPECT_EQ(platform.err.empty() || platform.err.back() == '\n', true) << platform.err;
    }
}

TEST_F(StartUp, PromptShowsTheOfferedNameAndEveryEndingKeyTakesTheText) {
    for (KeyCode ending : {kKeyEnter, kKeyEsc, kKeyUp, kKeyPgDn}) {
        ui_reset();
        FakePlatform platform;
        // End moves behind the offered "cus", so the t completes it to "cust". The prompt starts
        // in overwrite mode, where a letter typed on top of the offered text would replace part of
        // it. The last Esc in the script is for the main menu, also when the ending key is an Esc.
        script_keys({kKeyEnd});
        script_text("t");
        script_keys({ending, kKeyEsc});
        EXPECT_EQ(run_program(platform, {"a", "cus"}), 0) << ending;
        EXPECT_STREQ(run_state().data_file_name, "CUST.DBF");
    }
    // The prompt line as the user left it.
    ui_reset();
    FakePlatform platform;
    script_keys({kKeyEsc});
    EXPECT_EQ(run_program(platform, {"a", "b"}), 1);
    // Two more columns than the prompt are compared: the offered b as it was given, not yet
    // upper-cased, and the blank after it. Upper case appears only in the message, once the name
    // has been taken.
    EXPECT_EQ(row_text(0).substr(0, kPrompt.size() + 2), kPrompt + "b ");
    EXPECT_EQ(attr_at(0, static_cast<int>(kPrompt.size())), 7);
    EXPECT_EQ(platform.out, "\nerror accessing B.DBF\n");
}

// Esc does not cancel the prompt; it takes the text like Enter. With an empty field both therefore
// end in the same failure.
TEST_F(StartUp, EmptyFieldAtThePromptIsMustSpecify) {
    for (KeyCode ending : {kKeyEnter, kKeyEsc}) {
        ui_reset();
        FakePlatform platform;
        script_keys({ending});
        EXPECT_EQ(run_program(platform, {}), 1);
        EXPECT_EQ(platform.out, "\nMust specify filename\n");
        EXPECT_EQ(platform.screens, 0);
    }
}

TEST_F(StartUp, FailuresWriteTheirTextsAndEndWithStatusOne) {
    DbfLayout not_ours = customer();
    // The header is well formed except for its version byte, so that byte alone causes the
    // refusal.
    not_ours.version = 0x04;
    write_temp_file(dir_, "junk.dbf", dbf_bytes(not_ours));
    DbfLayout unheld = customer();
    unheld.version = 0x30;
    // The field goes in as the second one, so the check has to look beyond the first field to find
    // it and name it in the message.
    unheld.fields.insert(unheld.fields.begin() + 1, {"ID", 'I', 4});
    write_temp_file(dir_, "cust.dbf", dbf_bytes(unheld));
    // A dBase header takes 32 bytes and each field description another 32, so 40 bytes end inside
    // the first description.
    write_temp_file(dir_, "short.dbf", dbf_bytes(customer()).substr(0, 40));
    // A folder can bear a data file's name. It has to be reported as a file that cannot be
    // accessed, not as a bad table.
    ASSERT_EQ(mkdir((dir_ + "/dir.dbf").c_str(), 0755), 0);
    write_temp_file(dir_, "my c\xc3\xbcst.dbf", dbf_bytes(customer()));
    std::string longest(kInteractiveNameMax, 'n');
    write_temp_file(dir_, longest + ".dbf", dbf_bytes(customer()));
    // Both files exist, so a name one character too long that was cut to fit would quietly open
    // the other table. The expected texts put the limit at 63 characters: 63 are opened and 64 are
    // refused, with the whole name in the message.
    write_temp_file(dir_, longest + "n.dbf", dbf_bytes(customer()));
    ASSERT_EQ(mkdir((dir_ + "/sub").c_str(), 0755), 0);
    // This file makes the overlong slash row meaningful: if C0 AF were decoded as a separator,
    // sub/customer.dbf would be found and the run would succeed.
    write_temp_file(dir_, "sub/customer.dbf", dbf_bytes(customer()));

    struct Case {
        std::vector<std::string> args;
        int status;
        std::string out;  // for status 0: the data file name held
    } cases[] = {
        {{"nope"}, 1, "\nerror accessing NOPE.DBF\n"},
        {{"junk"}, 1, "JUNK.DBF is not a dbase III data file\n"},
        {{"cust"}, 1, "CUST.DBF: field ID is of type I, which a dBase III procedure cannot hold\n"},
        {{"short"}, 1, "SHORT.DBF is not a dbase III data file\n"},
        {{"dir"}, 1, "\nerror accessing DIR.DBF\n"},
        // Text from a name is never a format.
        {{"%s%n%d"}, 1, "\nerror accessing %S%N%D.DBF\n"},
        // Too long to hold as given: refused rather than cut to another file's name.
        {{longest + "n"}, 1, "\nerror accessing " + std::string(64, 'N') + ".DBF\n"},
        {{longest}, 0, std::string(63, 'N') + ".DBF"},
        // A name the program's character set cannot hold.
        {{"\xe6\x97\xa5"}, 1, "\nerror accessing \xe6\x97\xa5.DBF\n"},
        // A byte that is no UTF-8, and a control code, are shown by their codes: the
        // message tells every byte and sends none to the terminal to act on.
        {{"bad\xff"}, 1, "\nerror accessing BAD\\xFF.DBF\n"},
        {{"\x1b[2j"}, 1, "\nerror accessing \\x1B[2J.DBF\n"},
        // An overlong "/" is no UTF-8, never a directory separator.
        {{"sub\xc0\xaf" "customer"}, 1, "\nerror accessing SUB\\xC0\\xAFCUSTOMER.DBF\n"},
        {{"sub/customer"}, 0, "SUB/CUSTOMER.DBF"},
        // Blanks and letters of code page 437 are held and found.
        {{"my c\xc3\xbcst"}, 0, "MY C\x81ST.DBF"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0]);
        ui_reset();
        FakePlatform platform;
        // Only the rows with status 0 reach the menu and read this key. The failing ones leave it
        // in the script, so keys_left() is not checked here.
        script_keys({kKeyEsc});
        EXPECT_EQ(run_program(platform, c.args), c.status);
        if (c.status == 0) {
            EXPECT_EQ(platform.out, "");
            EXPECT_EQ(std::string(run_state().data_file_name), c.out);
        } else {
            EXPECT_EQ(platform.out, c.out);
            EXPECT_EQ(platform.screens, 0) << "nothing is drawn before a failure";
            // A bad table is found only by reading the file, so it has been opened by then; the
            // failure must also close it.
            EXPECT_EQ(run_state().data_file, nullptr);
        }
    }
}

// The access error brings its own leading line feed, while the text for a bad table has none when
// the name comes from the command line. After a prompt both must start with exactly one, so the
// line feed that ends the prompt must not be doubled for the access error.
TEST_F(StartUp, FailureAfterThePromptEndsThePromptLineOnce) {
    DbfLayout not_ours = customer();
    not_ours.version = 0x04;
    write_temp_file(dir_, "junk.dbf", dbf_bytes(not_ours));
    struct Case {
        std::string typed;
        std::string out;
    } cases[] = {
        {"junk\r", "\nJUNK.DBF is not a dbase III data file\n"},
        {"nope\r", "\nerror accessing NOPE.DBF\n"},
        // A paste far past the field's length stops at 63 characters.
        {std::string(3000, 'q') + "\r", "\nerror accessing " + std::string(63, 'Q') + ".DBF\n"},
    };
    for (const Case& c : cases) {
        ui_reset();
        FakePlatform platform;
        script_text(c.typed);
        EXPECT_EQ(run_program(platform, {}), 1);
        EXPECT_EQ(platform.out, c.out);
        // For the paste of 3000 letters this shows that the surplus was read and dropped, not left
        // waiting for whatever reads keys next.
        EXPECT_EQ(keys_left(), 0);
    }
}

TEST_F(StartUp, PromptOfferedANameLongerThanTheFieldCutsItWhereItIsSeen) {
    std::string longest(kInteractiveNameMax, 'n');
    write_temp_file(dir_, longest + ".dbf", dbf_bytes(customer()));
    FakePlatform platform;
    script_keys({kKeyEnter, kKeyEsc});
    // The extra "a" makes two names and so forces the prompt. The offered name has 67 characters
    // and the field keeps 63, which is the file made above. The same kind of name is refused when
    // it is taken straight from the command line, where nobody would see it cut.
    EXPECT_EQ(run_program(platform, {"a", longest + "nnnn"}), 0);
    EXPECT_EQ(std::string(run_state().data_file_name), std::string(63, 'N') + ".DBF");
}

TEST_F(StartUp, WithoutATerminalTheNameCannotBeAskedFor) {
    FakePlatform platform;
    platform.has_terminal = false;
    EXPECT_EQ(run_program(platform, {}), 1);
    EXPECT_EQ(platform.out, "");
    // Only the one word is looked for, so the rest of the message can be reworded without touching
    // this test.
    EXPECT_NE(platform.err.find("terminal"), std::string::npos);
    EXPECT_EQ(platform.screens, 0);
}

TEST_F(StartUp, ScreenThatCannotStartEndsWithStatusOneAndTheFileClosed) {
    FakePlatform platform;
    platform.screen_works = false;
    EXPECT_EQ(run_program(platform, {"cust"}), 1);
    EXPECT_EQ(platform.err, "no screen\n");
    // The table is opened and checked before the screen starts, so this failure has an open file
    // to close. The screen never started, so it must not be ended either.
    EXPECT_EQ(run_state().data_file, nullptr);
    EXPECT_FALSE(platform.screen_ended);
}

TEST_F(StartUp, HelpAndVersionOnlyAsTheSoleArgument) {
    FakePlatform help;
    EXPECT_EQ(run_program(help, {"--help"}), 0);
    // Searching backwards from position 0 can match only at the start, which makes this a test of
    // the prefix.
    EXPECT_EQ(help.out.rfind("Usage: scriblet", 0), 0u);
    EXPECT_EQ(help.prompts + help.screens, 0);

    FakePlatform version;
    EXPECT_EQ(run_program(version, {"--version"}), 0);
    EXPECT_EQ(version.out, "scriblet " SCRIBLET_VERSION "\n");

    // The usage ends with the exit statuses; either switch may be shortened.
    EXPECT_NE(help.out.find("\nExit status: 0 when left through Exit or Esc; 1 when"), std::string::npos)
        << help.out;
    for (const char* arg : {"--h", "--hel"}) {
        FakePlatform shortened;
        EXPECT_EQ(run_program(shortened, {arg}), 0) << arg;
        EXPECT_EQ(shortened.out, help.out) << arg;
    }
    FakePlatform shortened;
    EXPECT_EQ(run_program(shortened, {"--v"}), 0);
    EXPECT_EQ(shortened.out, version.out);

    // Standard output that cannot take them (a full disk, a closed pipe) is a failure.
    for (const char* arg : {"--help", "--version"}) {
        FakePlatform full;
        full.output_error = ENOSPC;
        // The text is produced as usual, but the status must report that it did not arrive, so a
        // script that redirects it can tell.
        EXPECT_EQ(run_program(full, {arg}), 1) << arg;
        EXPECT_EQ(full.err, "scriblet: standard output: No space left on device\n") << arg;
    }

    // Beside another argument each is just an argument beginning with "-".
    FakePlatform with_name;
    // Two counted arguments bring up the prompt with "cust" offered; --version is not taken as the
    // name although it comes last. Enter accepts the offer and Esc leaves the menu.
    script_keys({kKeyEnter, kKeyEsc});
    EXPECT_EQ(run_program(with_name, {"cust", "--version"}), 0);
    EXPECT_EQ(with_name.prompts, 1);
    EXPECT_EQ(with_name.out, "\n");
    EXPECT_STREQ(run_state().data_file_name, "CUST.DBF");

    ui_reset();
    FakePlatform lone;
    script_keys({kKeyEnter});
    EXPECT_EQ(run_program(lone, {"--help", "-M"}), 1);
    EXPECT_EQ(lone.out, "\nMust specify filename\n");
}

TEST_F(StartUp, DerivedNamesFollowTheDataFileName) {
    ASSERT_EQ(mkdir((dir_ + "/Data").c_str(), 0755), 0);
    // Folder and file differ in case from the name given, so the lookup has to ignore case in both
    // parts. The derived names are built from the given name in upper case, not from the spelling
    // on disk.
    write_temp_file(dir_ + "/Data", "Customer.DBF", dbf_bytes(customer()));
    FakePlatform platform;
    script_keys({kKeyEsc});
    EXPECT_EQ(run_program(platform, {"data/customer"}), 0);
    EXPECT_STREQ(run_state().data_file_name, "DATA/CUSTOMER.DBF");
    EXPECT_STREQ(run_state().settings.output_file_name, "DATA\\CUSTOMER.PRG");
    EXPECT_STREQ(run_state().settings.format_file_name, "DATA\\CUSTOMER.FMT");
    EXPECT_STREQ(run_state().alias_prefix, "CUSTOMER->");
    EXPECT_EQ(run_state().field_table.count, 6);
}

// --no-format is not counted among the arguments that decide whether to ask.
TEST_F(StartUp, NoFormatSwitchIsTakenAnywhereAndNotCounted) {
    // The last row has no switch and follows rows that do, so it also shows that the setting does
    // not carry over from one run to the next.
    struct Case {
        std::vector<std::string> args;
        std::string typed;
        bool asked;
        bool no_format;
    } cases[] = {
        {{"--no-format", "cust"}, "", false, true},
        {{"cust", "--no-format"}, "", false, true},
        {{"-M", "--no-format", "cust"}, "", false, true},
        {{"--no-format"}, "cust\r", true, true},
        {{"--no", "cust"}, "", false, true},
        {{"cust"}, "", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.front());
        ui_reset();
        FakePlatform platform;
        script_text(c.typed);
        script_keys({kKeyEsc});
        EXPECT_EQ(run_program(platform, c.args), 0);
        EXPECT_EQ(platform.prompts, c.asked ? 1 : 0);
        EXPECT_EQ(run_state().settings.no_format_file, c.no_format);
        EXPECT_STREQ(run_state().data_file_name, "CUST.DBF");
    }
}

TEST_F(StartUp, TheNameAsTypedIsLookedUpFirst) {
    DbfLayout other = customer();
    // With two fields here and six in cust.dbf, the field count tells which of the two files was
    // opened.
    other.fields.resize(2);
    write_temp_file(dir_, "Cust.dbf", dbf_bytes(other));  // before cust.dbf in byte order
    ASSERT_EQ(mkdir((dir_ + "/lower").c_str(), 0755), 0);
    // Both folders can be made only where the file system tells case apart; elsewhere this second
    // call fails and ends the test.
    ASSERT_EQ(mkdir((dir_ + "/LOWER").c_str(), 0755), 0);
    write_temp_file(dir_ + "/lower", "GOOD.DBF", dbf_bytes(customer()));
    struct Case {
        const char* given;
        int fields;
    } cases[] = {
        {"cust", 6}, {"Cust", 2}, {"CUST", 2}, {"lower/GOOD.DBF", 6}, {"lower\\good", 6},
    };
    // An exact match wins: "cust" opens cust.dbf although Cust.dbf sorts first. "CUST" matches
    // neither exactly, so the first in byte order is taken, Cust.dbf with two fields. In
    // "lower\good" the backslash separates the folder, and the file is then found without regard
    // to case.
    for (const Case& c : cases) {
        ui_reset();
        FakePlatform platform;
        script_keys({kKeyEsc});
        EXPECT_EQ(run_program(platform, {c.given}), 0) << c.given << ": " << platform.out;
        EXPECT_EQ(run_state().field_table.count, c.fields) << c.given;
    }
    ui_reset();
    FakePlatform platform;
    // The folder LOWER exists as typed and is empty. Having matched it, the lookup must not go on
    // to try lower, which does hold the file.
    EXPECT_EQ(run_program(platform, {"LOWER/GOOD"}), 1);
    EXPECT_EQ(platform.out, "\nerror accessing LOWER/GOOD.DBF\n");
}

TEST_F(StartUp, SettingsStartAfreshEachRun) {
    FakePlatform first;
    // The run state outlives a run, so a value left in it beforehand must be replaced by the
    // default when the next run starts.
    run_state().settings.variable_prefix[0] = 'Q';
    script_keys({kKeyEsc});
    EXPECT_EQ(run_program(first, {"cust"}), 0);
    EXPECT_STREQ(run_state().settings.variable_prefix, "M");
    EXPECT_STREQ(run_state().settings.default_date, "DATE()");
}

TEST_F(StartUp, FileHeldOpenUntilTheMenuIsLeftThenTheScreenIsCleared) {
    FakePlatform platform;
    script_keys({kKeyEsc});
    EXPECT_EQ(run_program(platform, {"cust"}), 0);
    EXPECT_TRUE(platform.screen_ended);
    // The order matters here: the file is closed first and the screen ended after it.
    EXPECT_FALSE(platform.file_open_at_screen_end);
    EXPECT_EQ(run_state().data_file, nullptr);
    for (int row = 0; row < kScreenRows; ++row) {
        EXPECT_EQ(row_text(row), std::string(kScreenColumns, ' '));
        // ASSERT rather than EXPECT, so that a wrong attribute stops at the first cell instead of
        // reporting each one on the screen.
        for (int col = 0; col < kScreenColumns; ++col) ASSERT_EQ(attr_at(row, col), 7);
    }
    EXPECT_EQ(screen_cursor_row(), 1);
    EXPECT_EQ(screen_cursor_col(), 1);

    // At the main menu the file is open.
    ui_reset();
    FakePlatform waiting;
    // With no keys scripted, the menu's first wait for a key throws. This stops the run in the
    // middle, where the open file can be seen.
    EXPECT_THROW(run_program(waiting, {"cust"}), ScriptExhausted);
    EXPECT_NE(run_state().data_file, nullptr);
}

// The built program with standard output full or closed: --help and --version fail,
// saying why on standard error, where before they ended with status 0.
TEST(StartUpOutput, HelpAndVersionOnAFullOrClosedStandardOutputFail) {
    struct Case {
        const char* arg;
        bool closed;  // else /dev/full
        std::string err;
    };
    const Case cases[] = {
        {"--help", false, "scriblet: standard output: No space left on device\n"},
        {"--version", false, "scriblet: standard output: No space left on device\n"},
        {"--help", true, "scriblet: standard output: Bad file descriptor\n"},
    };
    for (const Case& c : cases) {
        std::string err_path = temp_dir() + "/stderr";
        pid_t child = fork();
        if (child == 0) {
            int full = open("/dev/full", O_WRONLY);
            int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            // The program should end with 1 here, so 125 for a failed set-up and 126 for a failed
            // exec cannot pass for its own result. _exit leaves without running the test program's
            // exit handlers or flushing its copied buffers.
            if (full < 0 || err < 0) _exit(125);
            // Both files are opened before descriptor 1 is closed. Otherwise open would hand out 1
            // as the lowest free number, and standard output would not be closed after all.
            if (c.closed) close(1);
            else dup2(full, 1);
            dup2(err, 2);
            execl(SCRIBLET_BIN, SCRIBLET_BIN, c.arg, nullptr);
            _exit(126);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << c.arg;
        EXPECT_EQ(read_file(err_path), c.err) << c.arg;
    }
}

// The built program with standard output or error on one of the table's own files, as
// `scriblet CUST 1<>CUST.DBF` or `2>>CUST.FMT` makes it: whatever it would say there
// (a refusal, "needs a terminal") would land in the file, so the run is refused before
// anything is written to either, and every file keeps its bytes.
TEST(StartUpOutput, StandardOutputOrErrorOnTheTablesOwnFileIsRefusedAndChangesNothing) {
    DbfLayout dbase2;
    dbase2.version = 0x02;
    dbase2.fields = {{"NAME", 'C', 10}};
    DbfLayout unheld;
    unheld.version = 0x30;
    unheld.fields = {{"NAME", 'C', 10}, {"ID", 'I', 4}};
    DbfLayout with_memo;
    with_memo.version = 0x83;
    with_memo.fields = {{"NAME", 'C', 10}, {"NOTES", 'M', 10}};
    DbfLayout foxpro = with_memo;
    foxpro.version = 0xF5;
    // The refused tables are here because the check on the streams has to come before the check on
    // the table: the expected status is 2, not the 1 of a bad table. The two memo rows differ in
    // version byte as well as in extension, .dbt for 0x83 and .fpt for 0xF5.
    struct Case {
        const char* what;
        DbfLayout table;
        const char* memo;  // the memo file made beside cust.dbf, or nullptr
        const char* onto;  // the file of the folder the stream is opened on
        int fd;            // 1 (opened read-write, as 1<> does) or 2 (appending, as 2>>)
        std::string err;   // standard error, when that is not the file
    };
    const std::string kRefused = "scriblet: standard output: Output file is the ";
    const Case cases[] = {
        {"a refused dBase II table", dbase2, nullptr, "cust.dbf", 1, kRefused + "data file\n"},
        {"a field no procedure holds", unheld, nullptr, "cust.dbf", 1, kRefused + "data file\n"},
        {"a refused table's format file", unheld, nullptr, "cust.fmt", 1, kRefused + "format file\n"},
        {"no terminal, error on the data file", with_memo, "cust.dbt", "cust.dbf", 2, ""},
        {"error on the format file", with_memo, "cust.dbt", "cust.fmt", 2, ""},
        {"output on the memo file", with_memo, "cust.dbt", "cust.dbt", 1, kRefused + "memo file\n"},
        {"error on a FoxPro memo file", foxpro, "cust.fpt", "cust.fpt", 2, ""},
    };
    for (const Case& c : cases) {
        std::string dir = temp_dir();
        write_temp_file(dir, "cust.dbf", dbf_bytes(c.table));
        write_temp_file(dir, "cust.fmt", "@ 3,20 GET CUST->NAME\r\n");
        if (c.memo != nullptr) write_temp_file(dir, c.memo, "the notes\x1A\x1A");
        const std::string before = read_file(dir + "/" + c.onto);
        const std::string err_path = dir + "/stderr.txt";
        // Empties the stdio buffers before the fork, so that the child does not start with a copy
        // of text still waiting to be written.
        std::fflush(nullptr);
        pid_t child = fork();
        if (child == 0) {
            if (chdir(dir.c_str()) != 0) _exit(125);
            // Neither mode truncates, so the file reaches the program whole. Anything written
            // would overwrite its first bytes through descriptor 1 or lengthen it through
            // descriptor 2, and the comparison with the earlier bytes would show either.
            int onto = open(c.onto, c.fd == 1 ? O_RDWR : O_WRONLY | O_APPEND);
            int null = open("/dev/null", O_RDWR);
            int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (onto < 0 || null < 0 || err < 0) _exit(125);
            // Standard input from /dev/null means there is no terminal, which is what would make
            // the program complain on standard error in the rows that test it.
            dup2(null, 0);
            dup2(c.fd == 1 ? onto : null, 1);
            dup2(c.fd == 2 ? onto : err, 2);
            execl(SCRIBLET_BIN, SCRIBLET_BIN, "cust", nullptr);
            _exit(126);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2) << c.what << ": status " << status;
        EXPECT_EQ(read_file(dir + "/" + c.onto), before) << c.what;
        // When standard error is itself the table's file there is nowhere to put a message, so
        // those rows are judged by the status and the unchanged bytes alone.
        if (c.fd == 1) {
            EXPECT_EQ(read_file(err_path), c.err) << c.what;
        }
    }
}

}  // namespace
