// EDITDATA, DISPSCRN, BLNKDISP and DISPDAT: one driver for both ways of reading the
// format file, and the bodies of the textual rules.
#pragma once

#include <cstdio>

#include "format/variable_names.h"
#include "generator/generator.h"
#include "generator/procedure_frame.h"

// The four bodies as one way of reading the format file writes them.
class FormatBodies {
public:
    virtual ~FormatBodies() = default;
    // One procedure's body, the four in file order; format is the open format file.
    virtual void write_body(FormatProcedure procedure, std::FILE* format, ProcedureWriter& out) = 0;
    // Each body reads the file from a fresh opening (the textual rules), or all four
    // from the one opening (the mend, which reads it once).
    virtual bool opens_anew() const = 0;
};

// The four procedures in file order, each framed by its start and end: with no
// format file wanted, empty and nothing told; a format file that cannot be opened is
// told to the report once, at EDITDATA, and leaves the bodies empty. Stops at the
// first failed write.
void write_format_procedures(const RunState& run, ProcedureWriter& out, GenerationReport& report,
                             FormatBodies& bodies);

// The textual rules' bodies, each from the format file's first line to its end.
using FormatBody = void (*)(const RunState& run, const VariableNames& names, ProcedureWriter& out,
                            std::FILE* format);
void write_editdata(const RunState& run, const VariableNames& names, ProcedureWriter& out, std::FILE* format);
void write_dispscrn(const RunState& run, const VariableNames& names, ProcedureWriter& out, std::FILE* format);
void write_blnkdisp(const RunState& run, const VariableNames& names, ProcedureWriter& out, std::FILE* format);
void write_dispdat(const RunState& run, const VariableNames& names, ProcedureWriter& out, std::FILE* format);

// The four procedures by the textual rules, the file opened anew for each.
void write_textual_format_procedures(const RunState& run, const VariableNames& names, ProcedureWriter& out,
                                     GenerationReport& report);
