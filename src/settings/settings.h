// The rules both programs apply to the run's settings: the data file name and the
// names derived from it, and what each text setting may hold.
#pragma once

#include <string>
#include <string_view>

#include "settings/run_state.h"

// The five text settings that the options dialogs edit, in the options menu's order.
enum class SettingKind {
    kVariablePrefix,
    kProcedurePrefix,
    kOutputFileName,
    kFormatFileName,
    kDefaultDate,
};

// The characters each kind of setting refuses, besides the control codes.
extern const char kPrefixForbiddenChars[];
extern const char kFileNameForbiddenChars[];
extern const char kDateForbiddenChars[];

// The longest value a dialog lets the user type for the setting: in characters, and for
// the two file names in the bytes the name takes as UTF-8 on the file system.
int setting_max_length(SettingKind kind);

struct SettingCheck {
    enum Verdict { kAccepted, kTooLong, kRefusedCharacter, kBlank, kNoNameStart };
    Verdict verdict = kAccepted;
    unsigned char character = 0;  // the first refused character, for kRefusedCharacter
};

// Whether value (code page 437, letters already as capitals) may stand as the setting:
// no longer than the dialog holds, no character of the setting's forbidden set, no
// control code (1 to 31, 127), which would split or break the generated lines, and in
// a prefix no character above 127, which no dBase name holds. The default date may not
// be empty or blanks only either: BLANK would store nothing, and the procedure file
// could not compile. With mend, a prefix must be empty or a letter followed by
// letters, digits or underscores (kNoNameStart), since every name made from it must be
// a dBase name.
SettingCheck check_setting(SettingKind kind, std::string_view value, bool mend = false);

// Upper-cases a to z and appends ".DBF" unless the last four characters are exactly
// ".DBF". name needs room for four more characters and the NUL.
void normalise_data_file_name(char* name);

// The data file name from the name as typed (code page 437; a longer name than the
// fields hold with ".DBF" is cut): data_file_name normalised, and data_file_typed as
// typed with the extension that normalising appended, in the case of the name's last
// letter: "customer" is held as CUSTOMER.DBF and looked up as customer.dbf first, "CUST"
// as CUST.DBF. typed may be data_file_name itself.
void take_data_file_name(RunState& run, const char* typed);

// From data_file_name (normalised): the output name (".PRG") and the format name
// (".FMT") in place of its last four characters, every directory separator written
// as '\' so the option dialogs accept them; their typed spellings likewise from
// data_file_typed, the extensions in the case of its last letter; and the alias
// prefix ("->" in place of the last four), made from the file's own name without
// directory or drive "X:".
void derive_names(RunState& run);

// A file beside the data file under the same name but for its extension (the memo
// file's ".DBT", in capitals): held from data_file_name; typed from data_file_typed,
// the extension in the case of its last letter, or empty when nothing was typed.
void sibling_names(const RunState& run, const char* extension, std::string& held, std::string& typed);

// "--": the arguments after it are names, even those that begin with "-".
inline constexpr char kEndOfOptions[] = "--";

// True when arg is "-M" in either case, the whole argument.
bool is_mono_switch(const char* arg);
// True when an argument before "--", the program's own name included, is "-M" in
// either case.
bool has_mono_switch(int argc, char** argv);
