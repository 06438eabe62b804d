// --mend: the format-file procedures written from the statements as dBase reads them,
// so that every GET of the table's fields is edited, blanked and shown.
#pragma once

#include "format/variable_names.h"
#include "generator/generator.h"

// EDITDATA, DISPSCRN, BLNKDISP and DISPDAT from one reading of the format file (the
// bodies after EDITDATA's held until their turn), each with the header and ending of
// the textual rules. A missing format file is told to the report once and leaves the
// four bodies empty; no format file wanted leaves them empty and tells nothing.
void write_mended_format_procedures(const RunState& run, const VariableNames& names, ProcedureWriter& out,
                                    GenerationReport& report);
