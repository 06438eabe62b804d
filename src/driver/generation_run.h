// "Create Procedure File": the generation run of the interactive program.
#pragma once

#include "settings/run_state.h"

// The message window, the overwrite question, the checked write by temporary file and
// rename, the messages of every ending, and when scriblet-gen --check would warn of the
// file, the count and the offer of the mend.
void generate_procedure_file(const RunState& run);
