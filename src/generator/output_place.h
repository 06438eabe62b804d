// Where the procedure file may go: never over the data file, which the run holds open
// and must not write, nor over the format file, which the run reads as it writes.
#pragma once

#include "settings/run_state.h"

// "Output file is the data file" or "Output file is the format file" when the output
// (the settings' output file, or standard output) is one of them; nullptr when it may
// go there.
const char* output_place_refusal(const RunState& run, bool to_standard_output);
