// The interactive program from its arguments to its exit status: the colour scheme,
// the data file name, the checks on the file, the opening screen and the end.
#include "driver/scriblet_main.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "cp437.h"
#include "dbf/dbf.h"
#include "driver/main_menu.h"
#include "driver/screen_state.h"
#include "files/files.h"
#include "generator/generation.h"
#include "generator/output_place.h"
#include "settings/settings.h"
#include "ui/console.h"
#include "ui/edit_line.h"

namespace {

constexpr int kFailureStatus = 1;  // a start-up failure must not look like success
constexpr int kUsageStatus = 2;    // a mistyped command line, as other programs say it
constexpr int kPlainAttr = 7;      // the name prompt's field and the final clearing
constexpr char kUsage[] =
    "Usage: scriblet [-M] [--no-format] [--mend] [--] [DATA-FILE]\n"
    "\n"
    "Reads the header of a dBase III data file and writes a dBase III procedure file\n"
    "for it, with the options set in full-screen menus. The name is asked for when it\n"
    "is not given. \".DBF\" is added unless the name ends in it; letters are taken\n"
    "without regard to case. dBase IV and 5, FoxPro and Visual FoxPro tables are\n"
    "read too, when dBase III code can hold every field.\n"
    "\n"
    "  -M           monochrome attributes\n"
    "  --no-format  no format file: the four procedures made from it stay empty\n"
    "  --mend       read the format file as dBase reads it, so that every GET is\n"
    "               edited, blanked and shown\n"
    "  --help       show this text and exit\n"
    "  --version    show the version and exit\n"
    "  --           the arguments after it are names, even those beginning with \"-\"\n"
    "\n"
    "The long options may be shortened to any start that names one alone (--no).\n"
    "\n"
    "NO_COLOR, set and not empty, asks for no colours; ESCDELAY sets how many\n"
    "milliseconds (0 to 5000, 25 if unset) an Esc waits for the rest of a key.\n"
    "\n"
    "Exit status: 0 when left through Exit or Esc; 1 when no name is given, the data\n"
    "file cannot be opened, is not a table read or has a field of a kind no dBase III\n"
    "procedure holds, or keyboard input ends; 2 a usage error, or standard output or\n"
    "error on the data, format or memo file (nothing is written to either).\n";

constexpr char kNoFormatSwitch[] = "--no-format";
constexpr char kMendSwitch[] = "--mend";
constexpr char kHelpSwitch[] = "--help";
constexpr char kVersionSwitch[] = "--version";
constexpr const char* kLongSwitches[] = {kNoFormatSwitch, kMendSwitch, kHelpSwitch, kVersionSwitch};

// The long switch that arg names, whole or by a start of it that names no other, as
// GNU programs take them; nullptr for any other argument.
const char* long_switch(const char* arg) {
    std::size_t length = std::strlen(arg);
    if (length < 3 || std::strncmp(arg, "--", 2) != 0) return nullptr;
    const char* found = nullptr;
    for (const char* name : kLongSwitches) {
        if (std::strcmp(arg, name) == 0) return name;
        if (std::strncmp(arg, name, length) != 0) continue;
        if (found != nullptr) return nullptr;
        found = name;
    }
    return found;
}

constexpr char kVersion[] = "scriblet " SCRIBLET_VERSION "\n";

void print_access_error(Platform& platform, const std::string& shown_name) {
    platform.print(("\nerror accessing " + shown_name + "\n").c_str());
}

// The name as the failure texts show it: upper-cased, with the extension, in the
// terminal's own characters, a control code as \xHH.
std::string shown_name(const char* cp437_name) { return escaped_name(cp437_name); }

// A name that cannot be held is shown as it was given, normalised the same way.
std::string shown_raw_name(const char* utf8_name) {
    std::string name(utf8_name);
    name.resize(name.size() + 4);
    normalise_data_file_name(name.data());
    name.resize(std::strlen(name.c_str()));
    return escaped_text(name);
}

// The usage or the version, or status 1 with the reason when standard output
// cannot take it (a full disk, a closed pipe).
int print_or_fail(Platform& platform, const char* text) {
    if (platform.print(text)) return 0;
    platform.print_error((std::string("scriblet: standard output: ") + file_error_text(errno) + "\n").c_str());
    return kFailureStatus;
}

// The command line, read once: the arguments up to "--" that begin with "-" are
// switches, the rest names.
struct Arguments {
    const char* given = nullptr;    // the last name
    int count = 0;                  // the switches and names, "--", --no-format and --mend not among them
    const char* unknown = nullptr;  // the first switch that is none of the program's
    bool no_format = false;         // --no-format was given
    bool mend = false;              // --mend was given
};

Arguments read_arguments(int argc, char** argv) {
    Arguments arguments;
    bool switches = true;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (switches && std::strcmp(arg, kEndOfOptions) == 0) {
            switches = false;
            continue;
        }
        const char* named = switches ? long_switch(arg) : nullptr;
        if (named == kNoFormatSwitch) {
            arguments.no_format = true;
            continue;
        }
        if (named == kMendSwitch) {
            arguments.mend = true;
            continue;
        }
        ++arguments.count;
        if (switches && arg[0] == '-') {
            bool known = named != nullptr || is_mono_switch(arg);
            if (!known && arguments.unknown == nullptr) arguments.unknown = arg;
            continue;
        }
        arguments.given = arg;
    }
    return arguments;
}

// Why the run did not start, as the PC said it before the screen.
void print_start_refusal(Platform& platform, const RunState& run, const RunStart& start) {
    std::string name = shown_name(run.data_file_name);
    if (start.outcome == RunStart::kNotOpened)
        print_access_error(platform, name);
    else if (start.outcome == RunStart::kNotDbase)
        platform.print((name + " is not a dbase III data file\n").c_str());
    else
        platform.print((name + ": " + unheld_field_text(run.stored_table, start.unheld_field) + "\n").c_str());
}

// Standard output or error on a file of the table (`1<>CUST.DBF`, `2>>CUST.FMT`): any
// text said there would land in it, so nothing is said there; standard output's is
// told on standard error unless that is one too.
bool standard_stream_is_input(Platform& platform, const RunState& run) {
    RunInputs inputs;
    gather_inputs(run, 0, inputs);
    if (inputs.find_descriptor(STDERR_FILENO) != nullptr) return true;
    const RunInput* input = inputs.find_descriptor(STDOUT_FILENO);
    if (input == nullptr) return false;
    platform.print_error(("scriblet: standard output: " + input_refusal(*input, 0) + "\n").c_str());
    return true;
}

void print_usage_error(Platform& platform, const char* option) {
    platform.print_error((std::string("scriblet: unknown option '") + escaped_text(option) +
                          "'\nTry 'scriblet --help' for more information.\n")
                             .c_str());
}

}  // namespace

int scriblet_main(int argc, char** argv, Platform& platform) {
    const Arguments arguments = read_arguments(argc, argv);
    if (arguments.unknown != nullptr) {
        print_usage_error(platform, arguments.unknown);
        return kUsageStatus;
    }
    if (argc == 2 && long_switch(argv[1]) == kHelpSwitch) return print_or_fail(platform, kUsage);
    if (argc == 2 && long_switch(argv[1]) == kVersionSwitch) return print_or_fail(platform, kVersion);

    RunState& run = run_state();
    run = RunState{};
    ScreenState& look = screen_state();
    look = ScreenState{};
    int video_mode = get_video_mode();
    bool mono_switch = has_mono_switch(argc, argv);
    look.colours = choose_colours(video_mode, mono_switch);

    // The last name names the file; a lone name, or a name and the switch, is not
    // asked about.
    const char* given = arguments.given;
    int count = arguments.count;
    run.settings.no_format_file = arguments.no_format;
    run.settings.mend = arguments.mend;
    bool ask = !((count == 1 && !mono_switch) || (count == 2 && mono_switch));

    if (given != nullptr) {
        std::string cp437;
        // The name is held in code page 437; the prompt cuts a long one where the user
        // sees it, but a long name that is not asked about must not open another file.
        if (!utf8_to_cp437(given, cp437) ||
            (!ask && static_cast<int>(cp437.size()) > kInteractiveNameMax) ||
            static_cast<int>(cp437.size()) > kNameCapacity - 5) {
            print_access_error(platform, shown_raw_name(given));
            return kFailureStatus;
        }
        std::memcpy(run.data_file_name, cp437.c_str(), cp437.size() + 1);
    }

    bool prompt_line_open = false;
    if (ask) {
        Backend* line = platform.begin_prompt();
        if (line == nullptr) {
            platform.print_error(
                "scriblet: no terminal to ask for the data file name on; give it as an "
                "argument\n");
            return kFailureStatus;
        }
        set_backend(line);
        set_cursor(0, 0);
        console_write("Enter Dbase data file name: ");
        // Whichever key ends the edit, Esc included, the text in the field is taken.
        edit_line(run.data_file_name, kInteractiveNameMax, kPlainAttr, 0);
        platform.end_prompt();
        set_backend(nullptr);
        prompt_line_open = true;
    }

    if (run.data_file_name[0] == '\0') {
        platform.print("\nMust specify filename\n");
        return kFailureStatus;
    }
    // Held read-only and never written; but a file this user may not write is refused,
    // as the PC refused one it could not open for writing. The program is there to
    // make procedures: a table none can be made from is refused before the screen, as
    // one it cannot read is.
    const RunStart start = start_run(run, StartRules{true, true});
    if (start.outcome != RunStart::kNotOpened && standard_stream_is_input(platform, run)) {
        end_run(run);
        return kUsageStatus;
    }
    // Once the file is open, the texts after the prompt do not begin a line of their own.
    if (prompt_line_open && start.outcome != RunStart::kNotOpened) platform.print("\n");
    if (start.outcome != RunStart::kStarted) {
        end_run(run);
        print_start_refusal(platform, run, start);
        return kFailureStatus;
    }

    Backend* screen = platform.begin_screen();
    if (screen == nullptr) {
        end_run(run);
        return kFailureStatus;
    }
    set_backend(screen);
    paint_opening_screen(look.colours);

    main_menu_loop();

    end_run(run);
    clear_screen(kPlainAttr);
    set_cursor(1, 1);
    platform.end_screen();
    set_backend(nullptr);
    return 0;
}
