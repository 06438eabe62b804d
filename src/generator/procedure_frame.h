// The frame every procedure is written in: its header block and the separator line,
// and the four format procedures' own lines around their bodies. Lowest of the
// writers: every procedure writer calls it, and it calls none of them.
#pragma once

#include <string>
#include <string_view>

#include "generator/writer.h"
#include "settings/run_state.h"

constexpr std::string_view kProcedureSeparator = "************************************************\n";

// The header block: "PROCEDURE " with the procedure prefix and name, "**", the title
// line, "**".
void write_procedure_header(const RunState& run, ProcedureWriter& out, std::string_view name,
                            std::string_view title);

// Around the bodies of the four format procedures: the header block (and DISPSCRN's
// CLEAR), then READ for EDITDATA, RETURN and the separator but after DISPDAT.
enum class FormatProcedure { kEditdata, kDispscrn, kBlnkdisp, kDispdat };
void write_format_procedure_start(const RunState& run, ProcedureWriter& out, FormatProcedure procedure);
void write_format_procedure_end(ProcedureWriter& out, FormatProcedure procedure);

// What a missing format file is told as: "FORMAT FILE name NOT FOUND".
std::string format_file_missing_message(const char* format_file_name);
