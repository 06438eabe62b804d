// The mended EDITDATA, DISPSCRN, BLNKDISP and DISPDAT, one format-file statement at a
// time, all four from one reading of the file.
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "format/expression_names.h"
#include "format/format_rules.h"
#include "format/format_statements.h"
#include "format/variable_names.h"
#include "generator/format_procedures.h"
#include "generator/mend.h"
#include "generator/procedure_frame.h"

namespace {

std::size_t offset_in(std::string_view text, std::string_view part) {
    return static_cast<std::size_t>(part.data() - text.data());
}

// A number as the procedures write it, in a buffer of its own.
class Decimal {
public:
    explicit Decimal(unsigned long number) {
        auto result = std::to_chars(digits_, digits_ + sizeof digits_, number);
        length_ = static_cast<std::size_t>(result.ptr - digits_);
    }
    std::string_view text() const { return {digits_, length_}; }

private:
    char digits_[24];
    std::size_t length_ = 0;
};

// What the four procedures ask of a statement, worked out once for all of them.
struct StatementFacts {
    VariableNames::Target target;  // what its GET names, when it has one
    // Its GET names nothing the procedures can use, or its SAY a name that is no
    // dBase III name: the statement is left out.
    bool left_out = false;
    // Where its GET's value stands, as the start of the SAY that takes the GET's place:
    // after a quoted SAY text at fixed numbers, one column past the text; after any
    // other SAY, one column past wherever that SAY, written again as it stands, leaves
    // the cursor; alone, at the GET's own place.
    std::string place;
};

void learn(const VariableNames& names, const FormatStatement& statement, StatementFacts& facts) {
    facts.target = {};
    facts.left_out = false;
    facts.place.clear();
    if (statement.kind != StatementKind::kSayGet) return;
    facts.left_out =
        statement.has_say && !statement.say_is_text && !first_no_dbase_name(statement.say_expression).empty();
    if (!statement.has_get) return;
    facts.target = names.get_target(statement.get_name);
    facts.left_out = facts.left_out || facts.target.names == VariableNames::Names::kLeftOut;
    std::string& place = facts.place;
    unsigned long column = 0;
    std::string_view digits = statement.column;
    if (!statement.has_say) {
        place.append("@ ").append(statement.row).append(",").append(statement.column).append(" ");
    } else if (statement.say_is_text && is_number(statement.row) && is_number(digits) &&
               std::from_chars(digits.data(), digits.data() + digits.size(), column).ec == std::errc{}) {
        place.append("@ ").append(statement.row).append(",");
        place.append(Decimal(column + statement.say_text.size() + 1).text()).append(" ");
    } else {
        place.append(statement.say_part).append("\n@ ROW(),COL()+1 ");
    }
}

// One procedure's body, to the procedure file or to a held body's writer.
class MendedBody {
public:
    MendedBody(const VariableNames& names, ProcedureWriter& out, FormatProcedure procedure)
        : names_(names), out_(out), procedure_(procedure) {
        if (procedure != FormatProcedure::kEditdata) return;
        for (int i = 0; i < names.field_count(); ++i) templates_.push_back(numeric_template(names.field(i)));
    }

    void write(const FormatStatement& statement, const StatementFacts& facts) {
        const VariableNames::Target& target = facts.target;
        switch (statement.kind) {
        case StatementKind::kOther: return;
        case StatementKind::kNotUnderstood: write_not_used(statement); return;
        case StatementKind::kScreen:
            if (procedure_ == FormatProcedure::kDispscrn) write_line(statement.text);
            return;
        case StatementKind::kSayGet: break;
        }
        if (facts.left_out) {
            write_not_used(statement);
            return;
        }
        switch (procedure_) {
        case FormatProcedure::kEditdata:
            if (statement.has_get) write_edited(statement, target);
            return;
        case FormatProcedure::kDispscrn:
            if (statement.has_say) write_say_part(statement);
            return;
        case FormatProcedure::kBlnkdisp:
            if (!statement.has_get) return;
            out_.write_output(facts.place);
            write_blank(statement, target);
            return;
        case FormatProcedure::kDispdat:
            if (!statement.has_get) return;
            out_.write_output(facts.place);
            out_.write_output("SAY ");
            out_.write_output(reference(statement, target));
            write_picture(statement);
            out_.write_output("\n");
            return;
        }
    }

private:
    // A statement's text holds no line feed (its lines were joined without them), so
    // it and its pieces are written as runs.
    void write_line(std::string_view text) {
        out_.write_run(text);
        out_.end_line();
    }

    void write_not_used(const FormatStatement& statement) {
        out_.write_output("* format file line ");
        out_.write_output(Decimal(static_cast<unsigned long>(statement.line)).text());
        out_.write_output(" not used\n");
    }

    // EDITDATA's SAY expression on the memory variables; a quoted text names no field.
    void write_say_expression(const FormatStatement& statement) {
        if (statement.say_is_text) {
            out_.write_run(statement.say_expression);
            return;
        }
        scratch_.clear();
        names_.append_with_variables(statement.say_expression, scratch_);
        out_.write_output(scratch_);
    }

    // EDITDATA: the statement as written, its SAY expression and the GET's name on the
    // memory variables (under --mend a number's GET with its template). A memo field
    // has none, so its GET is left out.
    void write_edited(const FormatStatement& statement, const VariableNames::Target& target) {
        bool field = target.names == VariableNames::Names::kField;
        if (field && is_memo(names_.field(target.field))) {
            out_.write_output("* ");
            out_.write_output(names_.upper_name(target.field));
            out_.write_output(" is a memo field: not edited here\n");
            return;
        }
        std::string_view text = statement.text;
        std::size_t at = 0;
        if (statement.has_say) {
            std::size_t expression = offset_in(text, statement.say_expression);
            out_.write_run(text.substr(0, expression));
            write_say_expression(statement);
            at = expression + statement.say_expression.size();
        }
        if (!field) {
            write_line(text.substr(at));
            return;
        }
        std::size_t name = offset_in(text, statement.get_name);
        out_.write_run(text.substr(at, name - at));
        out_.write_output(names_.variable(target.field));
        at = name + statement.get_name.size();
        const std::string& tmpl = templates_[static_cast<std::size_t>(target.field)];
        PictureParts parts;
        bool no_template = statement.get_picture.empty() ||
                           (split_picture(statement.get_picture, parts) && parts.template_blank);
        if (tmpl.empty() || !no_template) {
            write_line(text.substr(at));
            return;
        }
        // A number's GET without a template offers no decimals and takes any width: the
        // field's template goes in, after the name or in the PICTURE's place for one.
        if (statement.get_picture.empty()) {
            out_.write_output(" PICTURE '");
            out_.write_output(tmpl);
            out_.write_output("'");
            write_line(text.substr(at));
            return;
        }
        std::size_t start = offset_in(text, parts.tmpl);
        out_.write_run(text.substr(at, start - at));
        if (!parts.function.empty() && text[start - 1] != ' ') out_.write_output(" ");  // '@Z ' has its blank
        out_.write_output(tmpl);
        write_line(text.substr(start + parts.tmpl.size()));
    }

    // The template of a numeric field: its integer digits as nines, a point and its
    // decimals as nines where both fit, else as many nines as its length. "" for other
    // fields, and for decimals that do not fit the length: that GET stays as written.
    static std::string numeric_template(const FieldDescriptor& field) {
        if ((field.type != 'N' && field.type != 'F') || field.length == 0 || field.decimals >= field.length)
            return "";
        if (field.decimals > 0 && field.decimals + 1 < field.length)
            return std::string(field.length - field.decimals - 1u, '9') + "." + std::string(field.decimals, '9');
        return std::string(field.length, '9');
    }

    // The SAY statement of DISPSCRN: up to the end of the SAY's PICTURE clause, as
    // written, so its fields are the record's as in BLNKDISP and DISPDAT. ADDREC and
    // EDIT show the screen before BLANK or REC2BUF gives a memory variable its value.
    void write_say_part(const FormatStatement& statement) { write_line(statement.say_part); }

    std::string_view reference(const FormatStatement& statement, const VariableNames::Target& target) const {
        if (target.names == VariableNames::Names::kField) return names_.field_reference(target.field);
        return statement.get_name;
    }

    void write_picture(const FormatStatement& statement) {
        if (statement.get_picture.empty()) return;
        out_.write_output(" PICTURE ");
        out_.write_run(statement.get_picture);
    }

    void write_transform_width(std::string_view reference, std::string_view picture) {
        out_.write_output("LEN(TRANSFORM(");
        out_.write_output(reference);
        out_.write_output(",");
        out_.write_output(picture.empty() ? std::string_view("''") : picture);
        out_.write_output("))");
    }

    // BLNKDISP: as wide as DISPDAT shows the value: the PICTURE's template, else the
    // field's width by its type; a variable's width only its value knows. A width
    // given as a number names the GET in a comment.
    void write_blank(const FormatStatement& statement, const VariableNames::Target& target) {
        std::string_view ref = reference(statement, target);
        bool field = target.names == VariableNames::Names::kField;
        std::string_view picture = statement.get_picture;
        PictureParts parts;
        bool literal = split_picture(picture, parts);
        std::optional<unsigned long> width;  // none when the width is an expression
        out_.write_output("SAY SPACE(");
        if (!picture.empty() && !literal) {
            write_transform_width(ref, picture);
        } else if (!picture.empty() && !parts.tmpl.empty()) {
            width = parts.tmpl.size();
        } else if (!field) {
            write_transform_width(ref, picture);
        } else {
            int by_type = blank_width(names_.field(target.field), true);
            if (by_type != kNoBlankWidth) {
                width = static_cast<unsigned long>(by_type);
            } else {
                out_.write_output("LEN(");
                out_.write_output(ref);
                out_.write_output(")");
            }
        }
        if (!width) {
            out_.write_output(")\n");
            return;
        }
        out_.write_output(Decimal(*width).text());
        out_.write_output(")   &&");
        out_.write_output(field ? std::string_view(names_.upper_name(target.field)) : statement.get_name);
        out_.write_output("\n");
    }

    const VariableNames& names_;
    ProcedureWriter& out_;
    FormatProcedure procedure_;
    std::string scratch_;
    std::vector<std::string> templates_;  // EDITDATA's: each field's numeric template, or ""
};

// The mend's bodies: all four from one reading of the statements, or one alone.
class MendedBodies final : public FormatBodies {
public:
    explicit MendedBodies(const VariableNames& names) : names_(names) {}

    void write_all(std::FILE* format, ProcedureWriter* const (&writers)[4]) override {
        MendedBody bodies[] = {{names_, *writers[0], FormatProcedure::kEditdata},
                               {names_, *writers[1], FormatProcedure::kDispscrn},
                               {names_, *writers[2], FormatProcedure::kBlnkdisp},
                               {names_, *writers[3], FormatProcedure::kDispdat}};
        StatementReader reader(format);
        FormatStatement statement;
        StatementFacts facts;
        while (reader.next(statement) && !writers[0]->failed()) {
            learn(names_, statement, facts);
            for (MendedBody& body : bodies) body.write(statement, facts);
        }
    }

    void write_one(FormatProcedure procedure, std::FILE* format, ProcedureWriter& out) override {
        MendedBody body(names_, out, procedure);
        StatementReader reader(format);
        FormatStatement statement;
        StatementFacts facts;
        while (reader.next(statement) && !out.failed()) {
            learn(names_, statement, facts);
            body.write(statement, facts);
        }
    }

private:
    const VariableNames& names_;
};

}  // namespace

void write_mended_format_procedures(const RunState& run, const VariableNames& names, ProcedureWriter& out,
                                    GenerationReport& report) {
    MendedBodies bodies(names);
    write_format_procedures(run, out, report, bodies);
}
