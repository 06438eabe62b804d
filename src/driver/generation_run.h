// "Create Procedure File": the generation run of the interactive program.
#pragma once

#include "settings/run_state.h"

// The message window, the overwrite question, the checked write by temporary file and
// rename, and the messages of every ending.
void generate_procedure_file(const RunState& run);
