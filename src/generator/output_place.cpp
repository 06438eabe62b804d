// Where the procedure file may go.
#include "generator/output_place.h"

#include <cstdio>

#include "files/files.h"
#include "generator/generator.h"

const char* output_place_refusal(const RunState& run, bool to_standard_output) {
    const FileName output = output_file_of(run.settings);
    const FileName format = format_file_of(run.settings);
    bool is_data = to_standard_output ? same_file_as_stream(data_file_of(run), stdout)
                                      : same_file_as_stream(output, run.data_file);
    if (is_data) return "Output file is the data file";
    bool is_format = to_standard_output ? same_file_as_stream(format, stdout) : same_file(output, format);
    if (is_format) return "Output file is the format file";
    return nullptr;
}
