// EDITDATA, DISPSCRN, BLNKDISP and DISPDAT: one driver for both ways of reading the
// format file, and the bodies of the textual rules.
#pragma once

#include <cstdio>

#include "format/format_reader.h"
#include "format/variable_names.h"
#include "generator/generator.h"
#include "generator/procedure_frame.h"

// The four bodies as one way of reading the format file writes them: all four from
// one reading, or one alone.
class FormatBodies {
public:
    virtual ~FormatBodies() = default;
    // Each body to its own writer, indexed by FormatProcedure, from one reading of the
    // format file to its end: EDITDATA's is the procedure file's, the later three are
    // held until their turn. Stops when EDITDATA's writer fails.
    virtual void write_all(FormatSource format, ProcedureWriter* const (&writers)[4]) = 0;
    // One body alone, from the file's first line (for a held body that was lost).
    virtual void write_one(FormatProcedure procedure, std::FILE* format, ProcedureWriter& out) = 0;
};

// The four procedures in file order, each framed by its start and end, all four from
// one opening and one reading of the format file: with no format file wanted, empty
// and nothing told; a format file that cannot be opened is told to the report once,
// at EDITDATA, and leaves the bodies empty. Stops at the first failed write.
void write_format_procedures(const RunState& run, ProcedureWriter& out, GenerationReport& report,
                             FormatBodies& bodies);

// The textual rules' bodies, each from the format file's first line to its end.
using FormatBody = void (*)(const RunState& run, const VariableNames& names, ProcedureWriter& out,
                            std::FILE* format);
void write_editdata(const RunState& run, const VariableNames& names, ProcedureWriter& out, std::FILE* format);
void write_dispscrn(const RunState& run, const VariableNames& names, ProcedureWriter& out, std::FILE* format);
void write_blnkdisp(const RunState& run, const VariableNames& names, ProcedureWriter& out, std::FILE* format);
void write_dispdat(const RunState& run, const VariableNames& names, ProcedureWriter& out, std::FILE* format);

// The four procedures by the textual rules.
void write_textual_format_procedures(const RunState& run, const VariableNames& names, ProcedureWriter& out,
                                     GenerationReport& report);
