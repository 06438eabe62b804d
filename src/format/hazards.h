// Where the generated procedures will misbehave: the hazards that the fixed templates
// and the textual format-file rules hold for this table, these settings and this
// format file. Each is told as soon as it is found, as one record. Both programs may
// ask: scriblet-gen's --check and warnings, and a count of them anywhere.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "format/variable_names.h"
#include "settings/run_state.h"

// The rules, numbered as the manual's CHECKS list them; a script reads the number.
enum CheckRule : int {
    kNoRule = 0,  // the missing format file: the generation's own message
    kTemplateVariableField = 1,
    kEmptyVariablePrefix = 2,
    kMemoGet = 3,
    kDecimalsWithoutPicture = 4,
    kLowerCaseGet = 5,
    kCapitalInQuotedText = 6,
    kGetWithoutAlias = 7,
    kGetOfNoField = 8,
    kLineTooLong = 9,
    kVariableNameTooLong = 10,
    kVariablesAlike = 11,
    kGetAfterSay = 12,
    kFieldNoDbaseName = 13,
    // What --mend leaves undone.
    kMendMemoNotEdited = 14,
    kMendLineNotUsed = 15,
    kMendNameLeftOut = 16,
    kMendDecimalsLeft = 17,
    kMendFieldLeftOut = 18,
    // Format lines that break the file or the calling program.
    kContinuedLine = 19,
    kLineInNoProcedure = 20,
    kSayFieldOnVariable = 21,
    kCallerVariable = 22,
    kSayNoDbaseName = 23,
    kMemoFileMissing = 24,
};

// One warning as found. Both the text report and the JSON are made from these.
struct CheckWarning {
    std::string file;  // the path as found on this file system (UTF-8)
    long line = 0;     // the format file's line, from 1; 0 for the file as a whole
    int rule = kNoRule;
    std::string text;         // UTF-8, any control code of a name or line as it stands
    bool text_alone = false;  // told without FILE, as the generation tells it
};

class WarningSink {
public:
    virtual ~WarningSink() = default;
    virtual void warning(const CheckWarning& found) = 0;
};

// The warning as one line of text, without a line end: "FILE:LINE: text", "FILE: text"
// or the text alone, with no control code left to act: the path's as \xHH, the text's
// as their glyphs (the text alone's as \xHH, as messages show a name).
std::string warning_line(const CheckWarning& found);

// The run's files as the checks name them, found by whoever looks at the file system.
struct CheckedFiles {
    std::string data_file;          // the paths as found (UTF-8)
    std::string format_file;
    std::string missing_memo_file;  // the memo file a table with memo fields lacks, or ""
};

// The table and the settings: an empty variable prefix, fields that share a name with
// a memory variable of EDIT or ADDREC, too-long variable names, memory variables that
// dBase III would take for one, and a memo file missing. Returns the number of
// warnings.
int check_table(const RunState& run, const VariableNames& names, const CheckedFiles& files, WarningSink& sink);

// The format file, read from its start to its end in pieces as the procedures read it;
// with --mend, as the mend reads it, telling only what the mend leaves undone.
// Returns the number of warnings.
int check_format_file(const RunState& run, const VariableNames& names, std::FILE* format,
                      const CheckedFiles& files, WarningSink& sink);

// The generation's "FORMAT FILE name NOT FOUND", as a warning about the format file.
CheckWarning format_file_missing_warning(const std::string& file, const char* message);
