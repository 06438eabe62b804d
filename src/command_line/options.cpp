// scriblet-gen's command line: options, their values, and the settings' checks.
#include "command_line/options.h"

#include <getopt.h>

#include <cstring>
#include <string_view>

#include "ascii.h"
#include "cp437.h"
#include "settings/settings.h"

namespace {

enum class Takes { kNothing, kValue };

struct OptionSpec {
    char short_name;  // 0: long form only
    const char* long_name;
    Takes takes;
};

constexpr OptionSpec kOptions[] = {
    {'o', "output", Takes::kValue},          {'f', "format", Takes::kValue},
    {'v', "variable-prefix", Takes::kValue}, {'p', "procedure-prefix", Takes::kValue},
    {'d', "default-date", Takes::kValue},    {0, "force", Takes::kNothing},
    {'s', "structure", Takes::kNothing},     {0, "check", Takes::kNothing},
    {'q', "quiet", Takes::kNothing},         {'h', "help", Takes::kNothing},
    {0, "version", Takes::kNothing},         {0, "no-format", Takes::kNothing},
    {0, "json", Takes::kNothing},            {0, "mend", Takes::kNothing},
};
constexpr std::size_t kOptionCount = sizeof kOptions / sizeof kOptions[0];

// What getopt_long returns for an option: its letter, or for a long-only one a code
// past every character.
constexpr int kLongOnly = 256;
int option_code(std::size_t index) {
    return kOptions[index].short_name != 0 ? static_cast<unsigned char>(kOptions[index].short_name)
                                           : kLongOnly + static_cast<int>(index);
}

const OptionSpec* find_code(int code) {
    for (std::size_t i = 0; i < kOptionCount; ++i)
        if (option_code(i) == code) return &kOptions[i];
    return nullptr;
}

// getopt_long's tables from kOptions. The optstring begins with "-", so that data
// files come back in order among the options whatever POSIXLY_CORRECT says, then ":",
// so that a missing value is told from an unknown option.
struct GetoptTables {
    std::string letters = "-:";
    option longs[kOptionCount + 1] = {};
    GetoptTables() {
        for (std::size_t i = 0; i < kOptionCount; ++i) {
            const OptionSpec& entry = kOptions[i];
            bool value = entry.takes == Takes::kValue;
            if (entry.short_name != 0) {
                letters += entry.short_name;
                if (value) letters += ':';
            }
            longs[i] = {entry.long_name, value ? required_argument : no_argument, nullptr, option_code(i)};
        }
    }
};

// The long options that a name typed after "--" abbreviates.
std::vector<const OptionSpec*> long_matches(std::string_view name) {
    std::vector<const OptionSpec*> found;
    for (const OptionSpec& entry : kOptions) {
        std::string_view full = entry.long_name;
        if (full == name) return {&entry};
        if (full.substr(0, name.size()) == name) found.push_back(&entry);
    }
    return found;
}

// A character as the user would read it in a message: quoted, or by its code.
std::string character_shown(unsigned char c) {
    if (is_control_code(c)) {
        char code[16];
        std::snprintf(code, sizeof code, "code %u", static_cast<unsigned>(c));
        return code;
    }
    return "\"" + cp437_to_utf8(std::string(1, static_cast<char>(c))) + "\"";
}

// A value in quotes, its control codes as \xHH.
std::string shown_value(const std::string& held) { return "\"" + escaped_name(held) + "\""; }

// The character that begins at text: a whole UTF-8 sequence, or the one byte that
// begins none.
std::string character_at(const char* text) {
    unsigned code = 0;
    int length = decode_utf8(reinterpret_cast<const unsigned char*>(text), std::strlen(text), code);
    return std::string(text, length > 0 ? static_cast<std::size_t>(length) : 1);
}

// The dialogs' treatment of a text setting: letters become capitals, and a value longer
// than the dialog holds, or holding a character the dialog refuses (a control code
// among them), is a usage error.
int take_setting(const OptionSpec& entry, const char* value, SettingKind kind,
                 std::string& setting, std::string& error) {
    std::string held;
    std::string option = std::string("--") + entry.long_name;
    if (!utf8_to_cp437(value, held)) {
        error = option + ": \"" + escaped_text(value) + "\" holds a character that code page 437 lacks";
        return -1;
    }
    for (char& c : held) c = ascii_upper(c);
    SettingCheck check = check_setting(kind, held);
    if (check.verdict == SettingCheck::kTooLong) {
        error = option + ": " + shown_value(held) + " is longer than " +
                std::to_string(setting_max_length(kind)) + " characters";
        return -1;
    }
    if (check.verdict == SettingCheck::kRefusedCharacter) {
        error = option + ": " + shown_value(held) + " holds " + character_shown(check.character) +
                ", which is not allowed there";
        return -1;
    }
    if (check.verdict == SettingCheck::kBlank) {
        error = option + ": " + shown_value(held) +
                " stores nothing in the date variables, so the procedure file could not compile";
        return -1;
    }
    setting = held;
    return 0;
}

// A file named by -o or -f: any name but an empty one, which names no file (without
// the option the derived name is used).
int take_file_name(const OptionSpec& entry, const char* value, std::string& name, std::string& error) {
    if (*value == '\0') {
        error = std::string("--") + entry.long_name + ": the file name is empty";
        return -1;
    }
    name = value;
    return 0;
}

int take_value(const OptionSpec& entry, const char* value, GenOptions& options,
               std::string& error) {
    switch (entry.short_name) {
    case 'o': return take_file_name(entry, value, options.output_file, error);
    case 'f': return take_file_name(entry, value, options.format_file, error);
    case 'v':
        return take_setting(entry, value, SettingKind::kVariablePrefix, options.variable_prefix, error);
    case 'p':
        return take_setting(entry, value, SettingKind::kProcedurePrefix, options.procedure_prefix,
                            error);
    case 'd':
        return take_setting(entry, value, SettingKind::kDefaultDate, options.default_date, error);
    default: return 0;
    }
}

int take_mode(GenMode mode, GenOptions& options, std::string& error) {
    if (options.mode != GenMode::kGenerate && options.mode != mode) {
        error = "--structure and --check cannot be combined";
        return -1;
    }
    options.mode = mode;
    return 0;
}

int take_flag(const OptionSpec& entry, GenOptions& options, std::string& error) {
    std::string_view name = entry.long_name;
    if (name == "force") options.force = true;
    else if (name == "quiet") options.quiet = true;
    else if (name == "json") options.json = true;
    else if (name == "help") options.help = true;
    else if (name == "version") options.version = true;
    else if (name == "no-format") options.no_format = true;
    else if (name == "mend") options.mend = true;
    else if (name == "structure") return take_mode(GenMode::kStructure, options, error);
    else if (name == "check") return take_mode(GenMode::kCheck, options, error);
    return 0;
}

// What the options say together, once all are read: nothing has been opened yet.
int check_combination(const GenOptions& options, std::string& error) {
    const std::vector<std::string>& data_files = options.data_files;
    if (data_files.empty() || (data_files.size() == 1 && data_files[0].empty())) {
        error = "no DATAFILE given";
        return -1;
    }
    for (const std::string& name : data_files)
        if (name.empty()) {
            error = "an empty DATAFILE was given";
            return -1;
        }
    if (data_files.size() > 1 && !options.output_file.empty()) {
        error = "--output cannot be given with more than one DATAFILE";
        return -1;
    }
    if (data_files.size() > 1 && !options.format_file.empty()) {
        error = "--format cannot be given with more than one DATAFILE";
        return -1;
    }
    if (options.json && options.mode == GenMode::kGenerate) {
        error = "--json needs --structure or --check";
        return -1;
    }
    // Under --mend every name made from a prefix must be a dBase name.
    struct Prefix {
        const char* option;
        const std::string& value;
        SettingKind kind;
    };
    const Prefix kPrefixes[] = {
        {"--variable-prefix", options.variable_prefix, SettingKind::kVariablePrefix},
        {"--procedure-prefix", options.procedure_prefix, SettingKind::kProcedurePrefix}};
    for (const Prefix& prefix : kPrefixes) {
        if (!options.mend || check_setting(prefix.kind, prefix.value, true).verdict != SettingCheck::kNoNameStart)
            continue;
        error = std::string(prefix.option) + ": " + shown_value(prefix.value) +
                " begins no dBase name, which --mend needs: a prefix is empty or a letter followed "
                "by letters, digits or underscores";
        return -1;
    }
    return 0;
}

}  // namespace

namespace {

// The usage error for what getopt_long refused in argument, its option as typed.
std::string refusal(int result, const char* argument) {
    if (argument[1] == '-') {
        std::string_view body = argument + 2;
        std::string name(body.substr(0, body.find('=')));
        std::vector<const OptionSpec*> matches = long_matches(name);
        if (name.empty() || matches.empty()) return "unknown option '--" + escaped_text(name) + "'";
        if (matches.size() > 1) {
            std::string error = "option '--" + escaped_text(name) + "' is ambiguous; possibilities:";
            for (const OptionSpec* entry : matches) error += std::string(" '--") + entry->long_name + "'";
            return error;
        }
        std::string full = std::string("option '--") + matches[0]->long_name + "'";
        return result == ':' ? full + " needs a value" : full + " takes no value";
    }
    return "";
}

}  // namespace

int parse_gen_options(int argc, char** argv, GenOptions& options, std::string& error) {
    static const GetoptTables kTables;
    opterr = 0;
    optind = 0;  // from the start, whatever an earlier reading left
    for (;;) {
        // The argument getopt_long reads next, for a message that names it as typed.
        int reading = optind == 0 ? 1 : optind;
        int result = getopt_long(argc, argv, kTables.letters.c_str(), kTables.longs, nullptr);
        if (result == -1) break;
        if (result == 1) {
            options.data_files.emplace_back(optarg);
            continue;
        }
        const char* argument = argv[reading];
        if (result == '?' || result == ':') {
            error = refusal(result, argument);
            if (!error.empty()) return -1;
            // A short option: the first letter of the group that is none of ours, or the
            // letter whose value is missing.
            if (result == ':') {
                error = std::string("option '-") + static_cast<char>(optopt) + "' needs a value";
                return -1;
            }
            const char* letter = argument + 1;
            while (*letter != '\0' && find_code(static_cast<unsigned char>(*letter)) != nullptr) ++letter;
            error = "unknown option '-" + escaped_text(character_at(letter)) + "'";
            return -1;
        }
        const OptionSpec* entry = find_code(result);
        if (entry == nullptr) continue;
        if (entry->takes == Takes::kNothing) {
            if (take_flag(*entry, options, error) != 0) return -1;
        } else if (take_value(*entry, optarg, options, error) != 0) {
            return -1;
        }
    }
    // After "--": every argument left is a data file.
    for (int i = optind; i < argc; ++i) options.data_files.emplace_back(argv[i]);
    if (options.no_format && !options.format_file.empty()) {
        error = "--no-format and --format cannot be combined";
        return -1;
    }
    if (options.help || options.version) return 0;
    return check_combination(options, error);
}

const char* gen_usage() {
    return "Usage: scriblet-gen [options] DATAFILE...\n"
           "Writes the procedure file of each dBase III data file, as Scriblet's\n"
           "\"Create Procedure File\" does, without the screen; each file in turn, as if\n"
           "it were the only one. dBase IV and 5, FoxPro and Visual FoxPro tables are\n"
           "read too, and generated from when dBase III code can hold every field.\n"
           "\n"
           "  -o, --output FILE            procedure file (with --structure, the listing);\n"
           "                               default: the data file name with .PRG (with\n"
           "                               --structure, standard output); - for standard\n"
           "                               output; one DATAFILE only\n"
           "  -f, --format FILE            format file; default: the data file name with .FMT;\n"
           "                               one DATAFILE only\n"
           "      --no-format              no format file: its four procedures stay empty\n"
           "  -v, --variable-prefix TEXT   default M\n"
           "  -p, --procedure-prefix TEXT  default empty\n"
           "  -d, --default-date EXPR      default DATE()\n"
           "      --force                  replace an existing output file\n"
           "  -s, --structure              print the structure listing instead of generating\n"
           "      --check                  report where the generated procedures will misbehave;\n"
           "                               write no file\n"
           "      --json                   with --structure or --check: one JSON array, an\n"
           "                               object for each DATAFILE\n"
           "      --mend                   read the format file as dBase reads it, so that every\n"
           "                               GET is edited, blanked and shown\n"
           "  -q, --quiet                  print no warnings\n"
           "  -h, --help                   usage\n"
           "      --version                version\n"
           "\n"
           "Exit status: 2 a usage error (nothing is read), or standard output or error on\n"
           "an input of the run (nothing is written); else 1 when, for any DATAFILE, a file\n"
           "could not be read or written, the data file is not a table read, a field is of\n"
           "a kind no dBase III procedure holds (but for --structure), or the output exists\n"
           "without --force; else 3 when --check found something to warn about; else 0.\n";
}
