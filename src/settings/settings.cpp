// The rules both programs apply to the run's settings.
#include "settings/settings.h"

#include <algorithm>
#include <cstring>

#include "ascii.h"
#include "cp437.h"

// The asterisk stands twice in each set, as it always has; it changes nothing.
const char kPrefixForbiddenChars[] = " ?*'{}[]!@#$%^&*()-+|\\/~`;:.";
const char kFileNameForbiddenChars[] = " ?*'{}[]!@#$%^&*()-+|/~`;";
const char kDateForbiddenChars[] = "?*'{}[]!@#$%^&*-+|\\~`;";
static_assert(sizeof kPrefixForbiddenChars - 1 == 28);
static_assert(sizeof kFileNameForbiddenChars - 1 == 25);
static_assert(sizeof kDateForbiddenChars - 1 == 22);

namespace {

struct SettingRule {
    int max_length;
    bool counts_utf8;  // a file name is as long as the bytes it takes on the file system
    bool dbase_name;   // part of a dBase name, which holds no character above 127
    const char* forbidden;
    bool may_be_blank;  // empty, or blanks only
};

// In SettingKind's order.
constexpr SettingRule kSettingRules[] = {
    {kPrefixMax, false, true, kPrefixForbiddenChars, true},
    {kPrefixMax, false, true, kPrefixForbiddenChars, true},
    {kFileNameMaxBytes, true, false, kFileNameForbiddenChars, true},
    {kFileNameMaxBytes, true, false, kFileNameForbiddenChars, true},
    {kDefaultDateMax, false, false, kDateForbiddenChars, false},
};

const SettingRule& rule_of(SettingKind kind) { return kSettingRules[static_cast<int>(kind)]; }

constexpr char kDataExtension[] = ".DBF";
constexpr int kExtensionLength = 4;  // ".DBF", ".PRG", ".FMT"

// Whether the last letter a to z of a name, in either case, is a small one.
bool last_letter_is_small(const char* name) {
    for (std::size_t i = std::strlen(name); i > 0; --i) {
        char c = name[i - 1];
        if (is_ascii_letter(c)) return c >= 'a' && c <= 'z';
    }
    return false;
}

// The data file name without its last four characters, followed by ending, into
// out (capacity bytes). Separators become '\' when backslashes is set.
void replace_extension(const char* name, const char* ending, char* out, int capacity,
                       bool backslashes) {
    int stem = static_cast<int>(std::strlen(name)) - kExtensionLength;
    if (stem < 0) stem = 0;
    int ending_length = static_cast<int>(std::strlen(ending));
    if (stem > capacity - 1 - ending_length) stem = capacity - 1 - ending_length;
    for (int i = 0; i < stem; ++i)
        out[i] = backslashes && is_separator(name[i]) ? '\\' : name[i];
    std::memcpy(out + stem, ending, static_cast<std::size_t>(ending_length) + 1);
}

}  // namespace

int setting_max_length(SettingKind kind) { return rule_of(kind).max_length; }

SettingCheck check_setting(SettingKind kind, std::string_view value, bool mend) {
    const SettingRule& rule = rule_of(kind);
    std::size_t length = value.size();
    if (rule.counts_utf8) {
        length = 0;
        for (char c : value) length += cp437_utf8_size(static_cast<unsigned char>(c));
    }
    if (length > static_cast<std::size_t>(rule.max_length))
        return SettingCheck{SettingCheck::kTooLong, 0};
    for (char c : value) {
        auto byte = static_cast<unsigned char>(c);
        if (is_control_code(byte) || (rule.dbase_name && byte >= 0x80) ||
            (c != '\0' && std::strchr(rule.forbidden, c) != nullptr))
            return SettingCheck{SettingCheck::kRefusedCharacter, byte};
    }
    if (!rule.may_be_blank && value.find_first_not_of(' ') == std::string_view::npos)
        return SettingCheck{SettingCheck::kBlank, 0};
    bool prefix = kind == SettingKind::kVariablePrefix || kind == SettingKind::kProcedurePrefix;
    if (mend && prefix && !value.empty()) {
        bool name_start = is_ascii_letter(value[0]);
        for (char c : value) name_start = name_start && (is_ascii_letter(c) || (c >= '0' && c <= '9') || c == '_');
        if (!name_start) return SettingCheck{SettingCheck::kNoNameStart, 0};
    }
    return SettingCheck{};
}

void normalise_data_file_name(char* name) {
    std::size_t length = std::strlen(name);
    for (std::size_t i = 0; i < length; ++i)
        name[i] = ascii_upper(name[i]);
    if (length < kExtensionLength ||
        std::strcmp(name + length - kExtensionLength, kDataExtension) != 0)
        std::memcpy(name + length, kDataExtension, sizeof kDataExtension);
}

void take_data_file_name(RunState& run, const char* typed) {
    std::size_t length = std::strlen(typed);
    if (length > kNameCapacity - kExtensionLength - 1) length = kNameCapacity - kExtensionLength - 1;
    std::memmove(run.data_file_typed, typed, length);
    run.data_file_typed[length] = '\0';
    std::memcpy(run.data_file_name, run.data_file_typed, length + 1);
    normalise_data_file_name(run.data_file_name);
    // The extension that normalising appended, in the case of the name's last letter.
    if (std::strlen(run.data_file_name) > length)
        std::memcpy(run.data_file_typed + length,
                    last_letter_is_small(run.data_file_typed) ? ".dbf" : kDataExtension,
                    kExtensionLength + 1);
}

void derive_names(RunState& run) {
    Settings& settings = run.settings;
    replace_extension(run.data_file_name, ".PRG", settings.output_file_name,
                      kNameCapacity, true);
    replace_extension(run.data_file_name, ".FMT", settings.format_file_name,
                      kNameCapacity, true);
    if (run.data_file_typed[0] != '\0') {
        bool small = last_letter_is_small(run.data_file_typed);
        replace_extension(run.data_file_typed, small ? ".prg" : ".PRG",
                          settings.output_file_typed, kNameCapacity, true);
        replace_extension(run.data_file_typed, small ? ".fmt" : ".FMT",
                          settings.format_file_typed, kNameCapacity, true);
    }

    // The format file names fields by the table's own name, never by its path.
    const char* own_name = run.data_file_name;
    for (const char* p = run.data_file_name; *p != '\0'; ++p)
        if (is_separator(*p)) own_name = p + 1;
    if (is_ascii_letter(own_name[0]) && own_name[1] == ':') own_name += 2;
    replace_extension(own_name, "->", run.alias_prefix, kNameCapacity, false);
}

void sibling_names(const RunState& run, const char* extension, std::string& held, std::string& typed) {
    auto beside = [&](const char* name, const char* ending) {
        std::string stem(name, std::max<std::size_t>(std::strlen(name), kExtensionLength) - kExtensionLength);
        return stem + ending;
    };
    held = beside(run.data_file_name, extension);
    typed.clear();
    if (run.data_file_typed[0] == '\0') return;
    std::string ending = extension;
    if (last_letter_is_small(run.data_file_typed))
        for (char& c : ending) c = ascii_lower(c);
    typed = beside(run.data_file_typed, ending.c_str());
}

bool is_mono_switch(const char* arg) {
    return arg[0] == '-' && ascii_upper(arg[1]) == 'M' && arg[2] == '\0';
}

bool has_mono_switch(int argc, char** argv) {
    for (int i = 0; i < argc; ++i) {
        const char* arg = argv[i];
        if (arg == nullptr) continue;
        if (i > 0 && std::strcmp(arg, kEndOfOptions) == 0) break;  // names follow
        if (is_mono_switch(arg)) return true;
    }
    return false;
}
