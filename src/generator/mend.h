// --mend: the bodies of the format-file procedures written from the statements as
// dBase reads them, so that every GET of the table's fields is edited, blanked and
// shown. The procedures' headers and endings stay those of the textual rules.
#pragma once

#include <cstdio>

#include "generator/writer.h"
#include "settings/run_state.h"

enum class FormatProcedure { kEditdata, kDispscrn, kBlnkdisp, kDispdat };

// format: the open format file, read from its start to its end.
void write_mended_body(const RunState& run, ProcedureWriter& out, std::FILE* format,
                       FormatProcedure procedure);
