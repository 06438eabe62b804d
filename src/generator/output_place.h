// Where an output may go: never onto a file that a run reads (its data file, the
// format file, the memo file), by whatever name, nor onto an output the run has
// already put in place.
#pragma once

#include <string>

#include "files/run_inputs.h"
#include "format/hazards.h"
#include "settings/run_state.h"

// The memo file beside the data file, by the table's kind (memo_file_extension), in
// both spellings, looked up as the data file is; held is empty for a table without one.
struct MemoFileName {
    std::string held;
    std::string typed;
    FileName name() const { return FileName(held.c_str(), typed.empty() ? nullptr : typed.c_str()); }
};
MemoFileName memo_file_of(const RunState& run);

// The run's files as the checks name them: the data file and the format file by their
// paths as found, and the memo file a table with memo fields lacks (a dBase III
// table's is not looked for, as it never was).
CheckedFiles checked_files(const RunState& run);

// The inputs of one data file's run, table of the run: the data file by its open
// stream, the format file as the run looks it up (unless it goes without one), and
// the memo file (.DBT or .FPT) beside a table whose kind has one.
void gather_inputs(const RunState& run, int table, RunInputs& inputs);

// Why an output may not be the input: "Output file is the data file" (the format
// file, the memo file), or "Output file is the procedure file" for an output already
// written; then " of " and that data file's name unless the input is table's own
// (table -1: an output of the whole run, which is every table's).
std::string input_refusal(const RunInput& input, int table);

// The interactive program's output, for its one run: the refusal, or "" when the
// output may go there.
std::string output_place_refusal(const RunState& run);
