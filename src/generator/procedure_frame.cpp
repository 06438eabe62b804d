// The procedures' header blocks, the separator, and the format procedures' frame.
#include "generator/procedure_frame.h"

// The prefix and name join with nothing between them: a prefix of "X" and the name "EDITDATA" give
// "PROCEDURE XEDITDATA". The title goes out as passed, so a caller wanting stars before it puts
// them in the title.
void write_procedure_header(const RunState& run, ProcedureWriter& out, std::string_view name,
                            std::string_view title) {
    out.write_output("PROCEDURE ");
    out.write_output(run.settings.procedure_prefix);
    out.write_output(name);
    out.write_output("\n**\n");
    out.write_output(title);
    out.write_output("\n**\n");
}

void write_format_procedure_start(const RunState& run, ProcedureWriter& out, FormatProcedure procedure) {
    switch (procedure) {
    case FormatProcedure::kEditdata: write_procedure_header(run, out, "EDITDATA", "** EDIT BUFFER"); return;
    case FormatProcedure::kDispscrn:
        write_procedure_header(run, out, "DISPSCRN", "** DISPLAY SCREEN FOR FIELD LAYOUT");
        // Part of the start, so that it stands ahead of whatever the body writes.
        out.write_output("CLEAR\n");
        return;
    case FormatProcedure::kBlnkdisp: write_procedure_header(run, out, "BLNKDISP", "** BLANK FIELD ON DISPLAY"); return;
    case FormatProcedure::kDispdat: write_procedure_header(run, out, "DISPDAT", "** DISPLAY DATA IN RECORD"); return;
    }
}

// DISPDAT, the last procedure, has no separator: the closing banner follows.
void write_format_procedure_end(ProcedureWriter& out, FormatProcedure procedure) {
    // EDITDATA thus ends in READ, RETURN, separator; BLNKDISP in RETURN, separator; DISPDAT in
    // RETURN alone.
    if (procedure == FormatProcedure::kEditdata) out.write_output("READ\n");
    out.write_output("RETURN\n");
    if (procedure != FormatProcedure::kDispdat) out.write_output(kProcedureSeparator);
}

// The name must not be null: joining it to a std::string reads it up to its terminating zero.
std::string format_file_missing_message(const char* format_file_name) {
    return std::string("FORMAT FILE ") + format_file_name + " NOT FOUND";
}
