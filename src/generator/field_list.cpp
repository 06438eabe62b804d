// PUBLIC, BLANK, REC2BUF and BUF2REC: one statement or list entry per field, memo
// fields left out, as they have no memory variable (and under --mend the fields that
// have no dBase name).
#include <initializer_list>
#include <string>
#include <string_view>

#include "generator/generator.h"
#include "format/variable_names.h"
#include "generator/procedure_frame.h"

namespace {

void write_footer(ProcedureWriter& out) {
    out.write_output("RETURN\n");
    out.write_output(kProcedureSeparator);
}

// Writes the pieces and returns their length, so a packed line is measured as it goes.
std::size_t write_pieces(ProcedureWriter& out, std::initializer_list<std::string_view> pieces) {
    std::size_t length = 0;
    for (std::string_view piece : pieces) {
        out.write_output(piece);
        length += piece.size();
    }
    return length;
}

// The packed lines of PUBLIC and BUF2REC: a line takes fields until its length reaches
// the limit, so the field that reaches it stays on the line. Only fields with a
// variable take part.
template <typename Opening, typename Continuation>
void write_packed(const RunState& run, const VariableNames& names, ProcedureWriter& out, Opening opening,
                  Continuation continuation) {
    const FieldTable& table = run.field_table;
    std::size_t limit = run.settings.max_line_length < 0
                            ? 0
                            : static_cast<std::size_t>(run.settings.max_line_length);
    int next = 0;
    for (;;) {
        while (next < table.count && !names.has_variable(next)) ++next;
        if (next >= table.count) return;
        std::size_t length = opening(next);
        ++next;
        for (; length < limit && next < table.count; ++next) {
            if (names.has_variable(next)) length += continuation(next);
        }
        out.write_output("\n");
    }
}

// A zero with the field's decimal places (0.00), which the mend stores so that a GET
// offers them; decimals that do not fit the field's length are left to the default.
std::string zero_with_decimals(const FieldDescriptor& field) {
    if (field.decimals == 0 || field.decimals >= field.length) return "";
    return "0." + std::string(field.decimals, '0');
}

}  // namespace

void write_public(const RunState& run, const VariableNames& names, ProcedureWriter& out) {
    write_procedure_header(run, out, "PUBLIC", "** PUBLIC VARIABLE DECLARATION");
    write_packed(
        run, names, out, [&](int field) { return write_pieces(out, {"PUBLIC ", names.variable(field)}); },
        [&](int field) { return write_pieces(out, {", ", names.variable(field)}); });
    write_footer(out);
}

void write_blank(const RunState& run, const VariableNames& names, ProcedureWriter& out) {
    const Settings& settings = run.settings;
    write_procedure_header(run, out, "BLANK", "** BLANK DATA VARIABLES");
    for (int i = 0; i < run.field_table.count; ++i) {
        const FieldDescriptor& field = run.field_table.fields[i];
        if (!names.has_variable(i)) continue;
        std::string_view name = field_name(field);
        const std::string& variable = names.variable(i);
        std::string value;
        switch (field.type) {
        case 'C': write_pieces(out, {"STORE SPACE(LEN(", name, ")) TO ", variable, "\n"}); continue;
        // F is the floating numeric field some writers of these files use.
        case 'N':
        case 'F':
            if (settings.mend) value = zero_with_decimals(field);
            if (value.empty()) value = settings.numeric_default;
            break;
        case 'D': value = settings.default_date; break;
        case 'L': value = settings.logical_default; break;
        // Other letters have no value we could give.
        default: continue;
        }
        write_pieces(out, {"STORE ", value, " TO ", variable, "\n"});
    }
    write_footer(out);
}

void write_rec2buf(const RunState& run, const VariableNames& names, ProcedureWriter& out) {
    write_procedure_header(run, out, "REC2BUF", "** STORE RECORD TO BUFFER FOR EDITS");
    for (int i = 0; i < run.field_table.count; ++i) {
        if (!names.has_variable(i)) continue;
        write_pieces(out, {"STORE ", field_name(run.field_table.fields[i]), " TO ", names.variable(i), "\n"});
    }
    write_footer(out);
}

void write_buf2rec(const RunState& run, const VariableNames& names, ProcedureWriter& out) {
    auto name = [&](int field) { return field_name(run.field_table.fields[field]); };
    write_procedure_header(run, out, "BUF2REC", "** REPLACE RECORD WITH BUFFER FROM EDITS");
    write_packed(
        run, names, out,
        [&](int field) { return write_pieces(out, {"REPLACE ", name(field), " WITH ", names.variable(field)}); },
        [&](int field) { return write_pieces(out, {", ", name(field), " WITH ", names.variable(field)}); });
    write_footer(out);
}
