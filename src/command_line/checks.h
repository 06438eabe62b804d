// Where the generated procedures will misbehave: the hazards that the fixed templates
// and the textual format-file rules hold for this table, these settings and this
// format file. Each is told as soon as it is found; nothing is collected.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "settings/run_state.h"

class WarningSink {
public:
    virtual ~WarningSink() = default;
    // One warning: "FILE:LINE: text" or "FILE: text", in UTF-8, without a line end; FILE
    // is the path on this file system.
    virtual void warning(const std::string& line) = 0;
};

// The table and the settings: an empty variable prefix, fields that share a name with
// a memory variable of EDIT or ADDREC, too-long variable names, and memory variables
// that dBase III would take for one. Returns the number of warnings.
int check_table(const RunState& run, WarningSink& sink);

// The format file, read from its start to its end in pieces as the procedures read it.
// Returns the number of warnings.
int check_format_file(const RunState& run, std::FILE* format, WarningSink& sink);
