// The procedure file: its layout and the ten procedures.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "files/files.h"
#include "format/variable_names.h"
#include "generator/writer.h"
#include "settings/run_state.h"

// The run's files by name, each with its typed spelling for the lookup.
inline FileName data_file_of(const RunState& run) {
    return {run.data_file_name, run.data_file_typed};
}
inline FileName output_file_of(const Settings& settings) {
    return {settings.output_file_name, settings.output_file_typed};
}
inline FileName format_file_of(const Settings& settings) {
    return {settings.format_file_name, settings.format_file_typed};
}

// Told once per file, when the format file cannot be opened for EDITDATA.
class GenerationReport {
public:
    virtual ~GenerationReport() = default;
    virtual void format_file_missing(const char* message) = 0;
};

// Banner to closing banner, in one pass, with the run's names (made once for the run).
// Opens the format file (settings' format_file_name) anew for each of the four
// procedures that read it, unless settings' no_format_file says there is none; with
// --mend, once for all four.
void write_procedure_file(const RunState& run, const VariableNames& names, ProcedureWriter& out,
                          GenerationReport& report);

// The pieces before the format procedures, in file order.
using Section = void (*)(const RunState& run, const VariableNames& names, ProcedureWriter& out);
void write_banner(const RunState& run, const VariableNames& names, ProcedureWriter& out);
void write_error_list(const RunState& run, const VariableNames& names, ProcedureWriter& out);  // nothing when no name is too long
void write_addrec(const RunState& run, const VariableNames& names, ProcedureWriter& out);
void write_edit(const RunState& run, const VariableNames& names, ProcedureWriter& out);
void write_public(const RunState& run, const VariableNames& names, ProcedureWriter& out);
void write_blank(const RunState& run, const VariableNames& names, ProcedureWriter& out);
void write_rec2buf(const RunState& run, const VariableNames& names, ProcedureWriter& out);
void write_buf2rec(const RunState& run, const VariableNames& names, ProcedureWriter& out);
void write_closing_banner(ProcedureWriter& out);
