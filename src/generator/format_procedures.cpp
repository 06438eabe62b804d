// EDITDATA, DISPSCRN, BLNKDISP and DISPDAT: the procedures made from the format file's
// screen statements by purely textual rules, one piece of the file at a time.
#include <charconv>
#include <string_view>

#include "generator/format_reader.h"
#include "generator/format_rules.h"
#include "generator/generator.h"
#include "generator/procedure_frame.h"

namespace {

// Copies the line from its stop letter on, the first alias prefix there replaced by the
// variable prefix. A piece that came without a line feed gets one, so that the next
// output line does not run on.
void write_with_variable(const RunState& run, ProcedureWriter& out, std::string_view line,
                         std::size_t stop) {
    std::string_view alias = run.alias_prefix;
    std::size_t found = find_alias(line, stop, alias);
    if (found == kNoPosition) {
        out.write_output(line);
    } else {
        out.write_output(line.substr(0, found));
        out.write_output(run.settings.variable_prefix);
        out.write_output(line.substr(found + alias.size()));
    }
    if (line.empty() || line.back() != '\n') out.write_output("\n");
}

void write_copied(ProcedureWriter& out, std::string_view line) {
    out.write_output(line);
    if (line.empty() || line.back() != '\n') out.write_output("\n");
}

bool stops_at(std::string_view line, std::size_t stop, char letter) {
    return stop != kNoPosition && line[stop] == letter;
}

// The width a blanking SAY needs for the field a GET names.
void write_blank_width(ProcedureWriter& out, const FieldDescriptor* field,
                       std::string_view token) {
    std::string_view width;
    char number[8];
    switch (field == nullptr ? 0 : field->type) {
    case 'D': width = "8"; break;
    case 'M': width = "5"; break;
    case 'L': width = "3"; break;
    case 'N': {
        auto result = std::to_chars(number, number + sizeof number, unsigned{field->length});
        width = std::string_view(number, result.ptr - number);
        break;
    }
    default:
        // Character fields, other letters and names that match no field: the width of
        // whatever the token names, so the line stays a valid statement.
        out.write_output("LEN(");
        out.write_output(token);
        out.write_output("))");
        return;
    }
    out.write_output(width);
    out.write_output(")   &&");
    out.write_output(field_name(*field));
}

}  // namespace

void write_editdata(const RunState& run, ProcedureWriter& out, std::FILE* format) {
    write_format_procedure_start(run, out, FormatProcedure::kEditdata);
    if (format != nullptr) {
        FormatReader reader(format);
        std::string_view line;
        while (reader.next(line)) {
            std::size_t stop = find_stop_letter(line, StopSet::kSayGet);
            if (!stops_at(line, stop, 'G')) continue;
            write_with_variable(run, out, line, stop);
        }
    }
    write_format_procedure_end(out, FormatProcedure::kEditdata);
}

void write_dispscrn(const RunState& run, ProcedureWriter& out, std::FILE* format) {
    write_format_procedure_start(run, out, FormatProcedure::kDispscrn);
    if (format != nullptr) {
        FormatReader reader(format);
        std::string_view line;
        while (reader.next(line)) {
            std::size_t stop = find_stop_letter(line, StopSet::kSayGetText);
            if (stops_at(line, stop, 'T'))
                write_copied(out, line);
            else if (stops_at(line, stop, 'S'))
                write_with_variable(run, out, line, stop);
        }
    }
    write_format_procedure_end(out, FormatProcedure::kDispscrn);
}

void write_blnkdisp(const RunState& run, ProcedureWriter& out, std::FILE* format) {
    write_format_procedure_start(run, out, FormatProcedure::kBlnkdisp);
    if (format != nullptr) {
        FieldIndex index(run.field_table);
        std::size_t alias_length = std::string_view(run.alias_prefix).size();
        FormatReader reader(format);
        std::string_view piece;
        while (reader.next(piece)) {
            std::string_view line = strip_line_end(piece);
            std::size_t stop = find_stop_letter(line, StopSet::kSayGet);
            if (!stops_at(line, stop, 'G')) continue;
            out.write_output(line.substr(0, stop));
            out.write_output("SAY SPACE(");
            std::string_view token = field_token(line, stop);
            int found = index.find(token_field_name(token, alias_length));
            write_blank_width(out, found < 0 ? nullptr : &run.field_table.fields[found], token);
            out.write_output("\n");
        }
    }
    write_format_procedure_end(out, FormatProcedure::kBlnkdisp);
}

void write_dispdat(const RunState& run, ProcedureWriter& out, std::FILE* format) {
    // Three characters from the G: the GET keyword that SAY replaces.
    constexpr std::size_t kKeywordLength = 3;
    write_format_procedure_start(run, out, FormatProcedure::kDispdat);
    if (format != nullptr) {
        FormatReader reader(format);
        std::string_view piece;
        while (reader.next(piece)) {
            std::string_view line = without_line_feed(piece);
            std::size_t stop = find_stop_letter(line, StopSet::kSayGet);
            if (!stops_at(line, stop, 'G')) continue;
            out.write_output(line.substr(0, stop));
            out.write_output("SAY");
            if (line.size() - stop >= kKeywordLength) {
                std::string_view clauses = line.substr(stop + kKeywordLength);
                out.write_output(clauses.substr(0, say_clause_length(clauses)));
            }
            out.write_output("\n");
        }
    }
    write_format_procedure_end(out, FormatProcedure::kDispdat);
}
