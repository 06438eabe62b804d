// The objects of scriblet-gen --json: one for each data file, as the manual gives them.
#pragma once

#include <string>
#include <vector>

#include "command_line/json_writer.h"
#include "format/hazards.h"
#include "settings/run_state.h"

// {"file", "records", "last_update", "fields"} and, when warnings is given, "warnings".
void write_table_object(JsonWriter& json, const RunState& run,
                        const std::vector<CheckWarning>* warnings);

// {"file", "error"}: a data file that could not be read; file is its path as found, or
// the name as given when it could not be held.
void write_error_object(JsonWriter& json, const std::string& file, const std::string& error);
