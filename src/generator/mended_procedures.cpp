// The mended bodies of EDITDATA, DISPSCRN, BLNKDISP and DISPDAT, one format-file
// statement at a time.
#include <charconv>
#include <string>
#include <string_view>

#include "generator/format_statements.h"
#include "generator/mend.h"
#include "generator/mend_names.h"

namespace {

std::size_t offset_in(std::string_view text, std::string_view part) {
    return static_cast<std::size_t>(part.data() - text.data());
}

template <typename Number>
std::string decimal(Number number) {
    char digits[24];
    auto result = std::to_chars(digits, digits + sizeof digits, number);
    return std::string(digits, result.ptr);
}

class MendedBody {
public:
    MendedBody(const RunState& run, ProcedureWriter& out, FormatProcedure procedure)
        : names_(run), out_(out), procedure_(procedure) {}

    void write(const FormatStatement& statement) {
        switch (statement.kind) {
        case StatementKind::kOther: return;
        case StatementKind::kNotUnderstood: write_not_used(statement); return;
        case StatementKind::kScreen:
            if (procedure_ == FormatProcedure::kDispscrn) write_line(statement.text);
            return;
        case StatementKind::kSayGet: break;
        }
        MendNames::Target target;
        if (statement.has_get) {
            target = names_.get_target(statement.get_name);
            if (target.names == MendNames::Names::kLeftOut) {
                write_not_used(statement);
                return;
            }
        }
        switch (procedure_) {
        case FormatProcedure::kEditdata:
            if (statement.has_get) write_edited(statement, target);
            return;
        case FormatProcedure::kDispscrn:
            if (statement.has_say) write_line(say_part(statement));
            return;
        case FormatProcedure::kBlnkdisp:
            if (!statement.has_get) return;
            write_get_place(statement);
            write_blank(statement, target);
            return;
        case FormatProcedure::kDispdat:
            if (!statement.has_get) return;
            write_get_place(statement);
            out_.write_output("SAY ");
            out_.write_output(reference(statement, target));
            write_picture(statement);
            out_.write_output("\n");
            return;
        }
    }

private:
    void write_line(std::string_view text) {
        out_.write_output(text);
        out_.write_output("\n");
    }

    void write_not_used(const FormatStatement& statement) {
        write_line("* format file line " + decimal(statement.line) + " not used");
    }

    // EDITDATA: the statement as written, its SAY expression and the GET's name on the
    // memory variables. A memo field has none, so its GET is left out.
    void write_edited(const FormatStatement& statement, const MendNames::Target& target) {
        bool field = target.names == MendNames::Names::kField;
        if (field && is_memo(names_.field(target.field))) {
            write_line("* " + names_.upper_name(target.field) + " is a memo field: not edited here");
            return;
        }
        std::string_view text = statement.text;
        std::size_t at = 0;
        if (statement.has_say) {
            std::size_t expression = offset_in(text, statement.say_expression);
            out_.write_output(text.substr(0, expression));
            out_.write_output(names_.with_variables(statement.say_expression));
            at = expression + statement.say_expression.size();
        }
        if (field) {
            std::size_t name = offset_in(text, statement.get_name);
            out_.write_output(text.substr(at, name - at));
            out_.write_output(names_.variable(target.field));
            at = name + statement.get_name.size();
        }
        write_line(text.substr(at));
    }

    // The SAY statement of DISPSCRN: up to the end of the SAY's PICTURE clause.
    std::string say_part(const FormatStatement& statement) const {
        std::string_view text = statement.text;
        std::size_t expression = offset_in(text, statement.say_expression);
        std::size_t after = expression + statement.say_expression.size();
        return std::string(text.substr(0, expression)) + names_.with_variables(statement.say_expression) +
               std::string(text.substr(after, statement.say_part.size() - after));
    }

    // Where a GET's value stands, as the start of the SAY that takes its place: after a
    // quoted SAY text at fixed numbers, one column past the text; after any other SAY,
    // one column past wherever that SAY, written again as it stands, leaves the cursor;
    // alone, at the GET's own place.
    void write_get_place(const FormatStatement& statement) {
        if (!statement.has_say) {
            out_.write_output("@ ");
            out_.write_output(statement.row);
            out_.write_output(",");
            out_.write_output(statement.column);
            out_.write_output(" ");
            return;
        }
        std::string_view text;
        unsigned long column = 0;
        std::string_view digits = statement.column;
        if (is_single_quoted_text(statement.say_expression, text) && is_number(statement.row) &&
            is_number(digits) &&
            std::from_chars(digits.data(), digits.data() + digits.size(), column).ec == std::errc{}) {
            out_.write_output("@ ");
            out_.write_output(statement.row);
            out_.write_output(",");
            out_.write_output(decimal(column + text.size() + 1));
            out_.write_output(" ");
            return;
        }
        write_line(statement.say_part);
        out_.write_output("@ ROW(),COL()+1 ");
    }

    std::string reference(const FormatStatement& statement, const MendNames::Target& target) const {
        if (target.names == MendNames::Names::kField) return names_.field_reference(target.field);
        return std::string(statement.get_name);
    }

    void write_picture(const FormatStatement& statement) {
        if (statement.get_picture.empty()) return;
        out_.write_output(" PICTURE ");
        out_.write_output(statement.get_picture);
    }

    // BLNKDISP: as wide as DISPDAT shows the value: the PICTURE's template, else the
    // field's width by its type; a variable's width only its value knows.
    void write_blank(const FormatStatement& statement, const MendNames::Target& target) {
        std::string ref = reference(statement, target);
        bool field = target.names == MendNames::Names::kField;
        std::string width;
        PictureParts parts;
        bool literal = split_picture(statement.get_picture, parts);
        if (!statement.get_picture.empty() && !literal) {
            width = "LEN(TRANSFORM(" + ref + "," + std::string(statement.get_picture) + "))";
        } else if (!statement.get_picture.empty() && !parts.tmpl.empty()) {
            width = decimal(parts.tmpl.size());
        } else if (!field) {
            std::string picture = statement.get_picture.empty() ? "''" : std::string(statement.get_picture);
            width = "LEN(TRANSFORM(" + ref + "," + picture + "))";
        } else {
            const FieldDescriptor& descriptor = names_.field(target.field);
            switch (descriptor.type) {
            case 'N':
            case 'F': width = decimal(unsigned{descriptor.length}); break;
            case 'D': width = "8"; break;
            case 'L': width = "1"; break;
            case 'M': width = "5"; break;
            default: width = "LEN(" + ref + ")"; break;
            }
        }
        out_.write_output("SAY SPACE(");
        out_.write_output(width);
        out_.write_output(")");
        if (!width.empty() && width[0] >= '0' && width[0] <= '9') {
            out_.write_output("   &&");
            out_.write_output(field ? std::string_view(names_.upper_name(target.field)) : statement.get_name);
        }
        out_.write_output("\n");
    }

    MendNames names_;
    ProcedureWriter& out_;
    FormatProcedure procedure_;
};

}  // namespace

void write_mended_body(const RunState& run, ProcedureWriter& out, std::FILE* format,
                       FormatProcedure procedure) {
    MendedBody body(run, out, procedure);
    StatementReader reader(format);
    FormatStatement statement;
    while (reader.next(statement)) body.write(statement);
}
