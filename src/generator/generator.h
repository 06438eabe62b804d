// The procedure file: its layout and the ten procedures.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "files/files.h"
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

// Banner to closing banner, in one pass. Opens the format file (settings'
// format_file_name) anew for each of the four procedures that read it, unless
// settings' no_format_file says there is none; with --mend, once for all four.
void write_procedure_file(const RunState& run, ProcedureWriter& out, GenerationReport& report);

// The pieces, in file order.
void write_banner(const RunState& run, ProcedureWriter& out);
void write_error_list(const RunState& run, ProcedureWriter& out);  // nothing when no name is too long
void write_addrec(const RunState& run, ProcedureWriter& out);
void write_edit(const RunState& run, ProcedureWriter& out);
void write_public(const RunState& run, ProcedureWriter& out);
void write_blank(const RunState& run, ProcedureWriter& out);
void write_rec2buf(const RunState& run, ProcedureWriter& out);
void write_buf2rec(const RunState& run, ProcedureWriter& out);
// format: the open format file, read from its start to its end; nullptr when missing.
void write_editdata(const RunState& run, ProcedureWriter& out, std::FILE* format);
void write_dispscrn(const RunState& run, ProcedureWriter& out, std::FILE* format);
void write_blnkdisp(const RunState& run, ProcedureWriter& out, std::FILE* format);
void write_dispdat(const RunState& run, ProcedureWriter& out, std::FILE* format);
void write_closing_banner(ProcedureWriter& out);

// A prefixed field name longer than this is listed in the error list.
constexpr int kNameLengthLimit = 11;
bool name_too_long(const RunState& run, int field_index);
