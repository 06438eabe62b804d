// PUBLIC, BLANK, REC2BUF and BUF2REC: one statement or list entry per field, memo
// fields left out, as they have no memory variable.
#include <initializer_list>
#include <string_view>

#include "generator/generator.h"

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
// the limit, so the field that reaches it stays on the line.
template <typename Opening, typename Continuation>
void write_packed(const RunState& run, ProcedureWriter& out, Opening opening,
                  Continuation continuation) {
    const FieldTable& table = run.field_table;
    std::size_t limit = run.settings.max_line_length < 0
                            ? 0
                            : static_cast<std::size_t>(run.settings.max_line_length);
    int next = 0;
    for (;;) {
        while (next < table.count && is_memo(table.fields[next])) ++next;
        if (next >= table.count) return;
        std::size_t length = opening(field_name(table.fields[next]));
        ++next;
        for (; length < limit && next < table.count; ++next) {
            if (!is_memo(table.fields[next])) length += continuation(field_name(table.fields[next]));
        }
        out.write_output("\n");
    }
}

}  // namespace

void write_public(const RunState& run, ProcedureWriter& out) {
    std::string_view prefix = run.settings.variable_prefix;
    write_procedure_header(run, out, "PUBLIC", "** PUBLIC VARIABLE DECLARATION");
    write_packed(
        run, out,
        [&](std::string_view name) { return write_pieces(out, {"PUBLIC ", prefix, name}); },
        [&](std::string_view name) { return write_pieces(out, {", ", prefix, name}); });
    write_footer(out);
}

void write_blank(const RunState& run, ProcedureWriter& out) {
    const Settings& settings = run.settings;
    write_procedure_header(run, out, "BLANK", "** BLANK DATA VARIABLES");
    for (int i = 0; i < run.field_table.count; ++i) {
        const FieldDescriptor& field = run.field_table.fields[i];
        std::string_view name = field_name(field);
        std::string_view value;
        switch (field.type) {
        case 'C':
            write_pieces(out, {"STORE SPACE(LEN(", name, ")) TO ", settings.variable_prefix,
                               name, "\n"});
            continue;
        // F is the floating numeric field some writers of these files use.
        case 'N':
        case 'F': value = settings.numeric_default; break;
        case 'D': value = settings.default_date; break;
        case 'L': value = settings.logical_default; break;
        // Memo fields have no variable; other letters have no value we could give.
        default: continue;
        }
        write_pieces(out, {"STORE ", value, " TO ", settings.variable_prefix, name, "\n"});
    }
    write_footer(out);
}

void write_rec2buf(const RunState& run, ProcedureWriter& out) {
    write_procedure_header(run, out, "REC2BUF", "** STORE RECORD TO BUFFER FOR EDITS");
    for (int i = 0; i < run.field_table.count; ++i) {
        const FieldDescriptor& field = run.field_table.fields[i];
        if (is_memo(field)) continue;
        std::string_view name = field_name(field);
        write_pieces(out, {"STORE ", name, " TO ", run.settings.variable_prefix, name, "\n"});
    }
    write_footer(out);
}

void write_buf2rec(const RunState& run, ProcedureWriter& out) {
    std::string_view prefix = run.settings.variable_prefix;
    write_procedure_header(run, out, "BUF2REC", "** REPLACE RECORD WITH BUFFER FROM EDITS");
    write_packed(
        run, out,
        [&](std::string_view name) {
            return write_pieces(out, {"REPLACE ", name, " WITH ", prefix, name});
        },
        [&](std::string_view name) {
            return write_pieces(out, {", ", name, " WITH ", prefix, name});
        });
    write_footer(out);
}
