// Start-up rules shared with the batch program: the data file name, the names
// derived from it, and the choice of colour scheme.
#pragma once

#include "run_state.h"

// Upper-cases a to z and appends ".DBF" unless the last four characters are exactly
// ".DBF". name needs room for four more characters and the NUL.
void normalise_data_file_name(char* name);

// From data_file_name (normalised): the output name (".PRG") and the format name
// (".FMT") in place of its last four characters, every directory separator written
// as '\' so the option dialogs accept them; and the alias prefix ("->" in place of
// the last four), made from the file's own name without directory or drive "X:".
void derive_names(RunState& run);

// True when an argument, the program's own name included, is "-M" in either case.
bool has_mono_switch(int argc, char** argv);

// Monochrome in video mode 7 or with the switch; colour otherwise.
const ColourScheme& choose_colours(int video_mode, bool mono_switch);
