// Where an output may go.
#include "generator/output_place.h"

#include "cp437.h"
#include "files/files.h"
#include "generator/generator.h"
#include "settings/settings.h"

// Names the files a run reads and turns down an output that would land on one of them.
// memo_file_of derives the memo name from the header and stored table; checked_files uses it to
// report a missing memo, gather_inputs to list the memo beside the data and format files.
// output_place_refusal searches that list for the output, and input_refusal words the match.
CheckedFiles checked_files(const RunState& run) {
    CheckedFiles files;
    files.data_file = resolve_name(data_file_of(run));
    files.format_file = resolve_name(format_file_of(run.settings));
    if (table_kind(run.header.version).family == TableFamily::kDbase3) return files;
    bool has_memo = false;
    for (int i = 0; i < run.field_table.count; ++i) has_memo = has_memo || is_memo(run.field_table.fields[i]);
    MemoFileName memo = memo_file_of(run);
    if (has_memo && !memo.held.empty() && !regular_file_exists(memo.name()))
        files.missing_memo_file = resolve_name(memo.name());
    return files;
}

MemoFileName memo_file_of(const RunState& run) {
    MemoFileName memo;
    const char* extension = memo_file_extension(run.header, run.stored_table);
    // With no extension both spellings stay empty, so callers test held before using name().
    if (extension[0] != '\0') sibling_names(run, extension, memo.held, memo.typed);
    return memo;
}

void gather_inputs(const RunState& run, int table, RunInputs& inputs) {
    const char* name = run.data_file_name;
    inputs.add_stream(run.data_file, InputRole::kDataFile, table, name);
    const Settings& settings = run.settings;
    if (!settings.no_format_file && settings.format_file_name[0] != '\0')
        inputs.add(format_file_of(settings), InputRole::kFormatFile, table, name);
    MemoFileName memo = memo_file_of(run);
    // Added even when no field is a memo, unlike in checked_files, which also requires a memo
    // field.
    if (!memo.held.empty()) inputs.add(memo.name(), InputRole::kMemoFile, table, name);
}

std::string input_refusal(const RunInput& input, int table) {
    std::string text = "Output file is the ";
    switch (input.role) {
    case InputRole::kDataFile: text += "data file"; break;
    case InputRole::kFormatFile: text += "format file"; break;
    case InputRole::kMemoFile: text += "memo file"; break;
    case InputRole::kWrittenOutput: text += "procedure file"; break;
    }
    // An input of table 0 gets no suffix when table is 0, but does when table is 1 or -1.
    if (input.table != table) text += " of " + escaped_name(input.table_name);
    return text;
}

std::string output_place_refusal(const RunState& run) {
    RunInputs inputs;
    // The same 0 goes to input_refusal below, so the refusal carries no " of " suffix.
    gather_inputs(run, 0, inputs);
    const RunInput* input = inputs.find(output_file_of(run.settings));
    return input != nullptr ? input_refusal(*input, 0) : "";
}
