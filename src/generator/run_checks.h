// --check for one run, as both programs ask it: the table's warnings, then the format
// file's, the file found as the generation finds it.
#pragma once

#include "format/hazards.h"
#include "format/variable_names.h"
#include "settings/run_state.h"

// Every warning of --check for the run: the table's, then, unless the run goes without
// a format file, the format file's, or when it cannot be opened that it is missing
// (only with tell_missing: a generation tells that itself). Returns the number told.
int check_run(const RunState& run, const VariableNames& names, WarningSink& sink, bool tell_missing);

// How many warnings --check gives for the run (with settings.mend, --check --mend).
int count_warnings(const RunState& run);
