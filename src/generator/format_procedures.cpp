// EDITDATA, DISPSCRN, BLNKDISP and DISPDAT: the one driver of the four, and the bodies
// made from the format file's screen statements by purely textual rules, one piece of
// the file at a time.
#include "generator/format_procedures.h"

#include <charconv>
#include <iterator>
#include <string_view>

#include "files/files.h"
#include "format/format_rules.h"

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

// The width a blanking SAY needs for the field a GET names: by its type, else the
// width of whatever the token names, so the line stays a valid statement.
void write_blank_width(ProcedureWriter& out, const FieldDescriptor* field, std::string_view token) {
    int width = field == nullptr ? kNoBlankWidth : blank_width(*field, false);
    if (width == kNoBlankWidth) {
        out.write_output("LEN(");
        out.write_output(token);
        out.write_output("))");
        return;
    }
    char number[8];
    auto result = std::to_chars(number, number + sizeof number, width);
    out.write_output(std::string_view(number, static_cast<std::size_t>(result.ptr - number)));
    out.write_output(")   &&");
    out.write_output(field_name(*field));
}

constexpr FormatProcedure kInFileOrder[] = {FormatProcedure::kEditdata, FormatProcedure::kDispscrn,
                                            FormatProcedure::kBlnkdisp, FormatProcedure::kDispdat};

class TextualBodies final : public FormatBodies {
public:
    TextualBodies(const RunState& run, const VariableNames& names) : run_(run), names_(names) {}

    void write_body(FormatProcedure procedure, std::FILE* format, ProcedureWriter& out) override {
        constexpr FormatBody kBodies[] = {write_editdata, write_dispscrn, write_blnkdisp, write_dispdat};
        kBodies[static_cast<int>(procedure)](run_, names_, out, format);
    }
    bool opens_anew() const override { return true; }

private:
    const RunState& run_;
    const VariableNames& names_;
};

}  // namespace

void write_format_procedures(const RunState& run, ProcedureWriter& out, GenerationReport& report,
                             FormatBodies& bodies) {
    bool wanted = !run.settings.no_format_file;
    std::FILE* format = wanted ? open_format_file(format_file_of(run.settings)) : nullptr;
    if (wanted && format == nullptr)
        report.format_file_missing(format_file_missing_message(run.settings.format_file_name).c_str());
    for (FormatProcedure procedure : kInFileOrder) {
        if (out.failed()) break;
        if (wanted && procedure != FormatProcedure::kEditdata && bodies.opens_anew()) {
            // Read anew from its first line: a file gone since says nothing more.
            if (format != nullptr) std::fclose(format);
            format = open_format_file(format_file_of(run.settings));
        }
        write_format_procedure_start(run, out, procedure);
        if (format != nullptr) bodies.write_body(procedure, format, out);
        write_format_procedure_end(out, procedure);
    }
    if (format != nullptr) std::fclose(format);
}

void write_textual_format_procedures(const RunState& run, const VariableNames& names, ProcedureWriter& out,
                                     GenerationReport& report) {
    TextualBodies bodies(run, names);
    write_format_procedures(run, out, report, bodies);
}

void write_editdata(const RunState& run, const VariableNames& names, ProcedureWriter& out, std::FILE* format) {
    FormatLineReader reader(format, run, names);
    FormatLine line;
    while (reader.next(line))
        if (line.stop_letter() == 'G') write_with_variable(run, out, line.piece, line.stop);
}

void write_dispscrn(const RunState& run, const VariableNames& names, ProcedureWriter& out, std::FILE* format) {
    FormatLineReader reader(format, run, names);
    FormatLine line;
    while (reader.next(line)) {
        char letter = line.screen_stop_letter();
        if (letter == 'T') write_copied(out, line.piece);
        else if (letter == 'S') write_with_variable(run, out, line.piece, line.screen_stop);
    }
}

void write_blnkdisp(const RunState& run, const VariableNames& names, ProcedureWriter& out, std::FILE* format) {
    FormatLineReader reader(format, run, names);
    FormatLine line;
    while (reader.next(line)) {
        if (line.stop_letter() != 'G') continue;
        out.write_output(line.text.substr(0, line.stop));
        out.write_output("SAY SPACE(");
        write_blank_width(out, line.field < 0 ? nullptr : &names.field(line.field), line.token);
        out.write_output("\n");
    }
}

void write_dispdat(const RunState& run, const VariableNames& names, ProcedureWriter& out, std::FILE* format) {
    // Three characters from the G: the GET keyword that SAY replaces.
    constexpr std::size_t kKeywordLength = 3;
    FormatLineReader reader(format, run, names);
    FormatLine line;
    while (reader.next(line)) {
        if (line.stop_letter() != 'G') continue;
        std::string_view text = without_line_feed(line.piece);
        out.write_output(text.substr(0, line.stop));
        out.write_output("SAY");
        if (text.size() - line.stop >= kKeywordLength) {
            std::string_view clauses = text.substr(line.stop + kKeywordLength);
            out.write_output(clauses.substr(0, say_clause_length(clauses)));
        }
        out.write_output("\n");
    }
}
