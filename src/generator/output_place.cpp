// Where an output may go.
#include "generator/output_place.h"

#include "cp437.h"
#include "files/files.h"
#include "generator/generator.h"
#include "settings/settings.h"

namespace {

constexpr unsigned char kHasMemoFile = 0x83;

}  // namespace

void gather_inputs(const RunState& run, int table, RunInputs& inputs) {
    const char* name = run.data_file_name;
    inputs.add_stream(run.data_file, InputRole::kDataFile, table, name);
    const Settings& settings = run.settings;
    if (!settings.no_format_file && settings.format_file_name[0] != '\0')
        inputs.add(format_file_of(settings), InputRole::kFormatFile, table, name);
    if (run.header.version == kHasMemoFile) {
        std::string held;
        std::string typed;
        sibling_names(run, ".DBT", held, typed);
        inputs.add(FileName(held.c_str(), typed.empty() ? nullptr : typed.c_str()),
                   InputRole::kMemoFile, table, name);
    }
}

std::string input_refusal(const RunInput& input, int table) {
    std::string text = "Output file is the ";
    switch (input.role) {
    case InputRole::kDataFile: text += "data file"; break;
    case InputRole::kFormatFile: text += "format file"; break;
    case InputRole::kMemoFile: text += "memo file"; break;
    case InputRole::kWrittenOutput: text += "procedure file"; break;
    }
    if (input.table != table) text += " of " + escaped_name(input.table_name);
    return text;
}

std::string output_place_refusal(const RunState& run) {
    RunInputs inputs;
    gather_inputs(run, 0, inputs);
    const RunInput* input = inputs.find(output_file_of(run.settings));
    return input != nullptr ? input_refusal(*input, 0) : "";
}
