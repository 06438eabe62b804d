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
    Decimal() = default;
    explicit Decimal(unsigned long number) {
        auto result = std::to_chars(digits_, digits_ + sizeof digits_, number);
        length_ = static_cast<std::size_t>(result.ptr - digits_);
    }
    std::string_view text() const { return {digits_, length_}; }

private:
    char digits_[24] = {};
    std::size_t length_ = 0;
};

// What the four procedures ask of a statement, worked out once for all of them.
struct StatementFacts {
    VariableNames::Target target;  // what its GET names, when it has one
    // Its GET names nothing the procedures can use, or its SAY a name that is no
    // dBase III name: the statement is left out.
    bool left_out = false;
    // Where its GET's value stands, as the start of the SAY that takes the GET's place:
    // alone, at the GET's own place; after a quoted SAY text at fixed numbers, one
    // column past the text; after any other SAY, one column past wherever that SAY,
    // written again as it stands, leaves the cursor.
    enum class Place { kAtGet, kPastText, kPastSay } place = Place::kAtGet;
    Decimal column_past_text;  // for kPastText
    // For kAtGet, "@ row,column " as the statement itself begins, or empty; for
    // kPastText, "@ row," so.
    std::string_view place_as_written;
    // Its GET's PICTURE taken apart, for EDITDATA and BLNKDISP alike.
    bool picture_literal = false;  // one quoted text
    PictureParts picture;
};

// What the bodies ask of a GET: what it names, where its value stands, its PICTURE.
void learn_get(const VariableNames& names, const FormatStatement& statement, StatementFacts& facts) {
    facts.target = names.get_target(statement.get_name);
    facts.left_out = facts.left_out || facts.target.names == VariableNames::Names::kLeftOut;
    facts.picture = {};
    facts.picture_literal = statement.get_picture_is_text;
    if (facts.picture_literal)
        split_picture_text(statement.get_picture.substr(1, statement.get_picture.size() - 2), facts.picture);
    unsigned long column = 0;
    std::string_view digits = statement.column;
    std::string_view text = statement.text;
    const char* row_end = statement.row.data() + statement.row.size();
    bool row_as_written = text.size() > 2 && text[1] == ' ' && statement.row.data() == text.data() + 2 &&
                          text.data() + text.size() > row_end && *row_end == ',';
    facts.place_as_written = {};
    if (!statement.has_say) {
        facts.place = StatementFacts::Place::kAtGet;
        std::size_t past_column = offset_in(text, statement.column) + statement.column.size();
        if (row_as_written && statement.column.data() == row_end + 1 && past_column < text.size() &&
            text[past_column] == ' ')
            facts.place_as_written = text.substr(0, past_column + 1);
    } else if (statement.say_is_text && is_number(statement.row) && is_number(digits) &&
               std::from_chars(digits.data(), digits.data() + digits.size(), column).ec == std::errc{}) {
        facts.place = StatementFacts::Place::kPastText;
        facts.column_past_text = Decimal(column + statement.say_text.size() + 1);
        if (row_as_written) facts.place_as_written = text.substr(0, offset_in(text, statement.row) + statement.row.size() + 1);
    } else {
        facts.place = StatementFacts::Place::kPastSay;
    }
}

// Most statements are no GET: those are told without a call.
void learn(const VariableNames& names, const FormatStatement& statement, StatementFacts& facts) {
    facts.target = {};
    facts.left_out = false;
    if (statement.kind != StatementKind::kSayGet) return;
    facts.left_out =
        statement.has_say && !statement.say_is_text && !first_no_dbase_name(statement.say_expression).empty();
    if (statement.has_get) learn_get(names, statement, facts);
}

// One procedure's body, to the procedure file or to a held body's writer.
class MendedBody {
public:
    MendedBody(const VariableNames& names, ProcedureWriter& out, FormatProcedure procedure)
        : names_(names), out_(out) {
        for (int i = 0; i < names.field_count() && !names_hold_line_feeds_; ++i)
            for (std::string_view name : {std::string_view(names.variable(i)), std::string_view(names.field_reference(i)),
                                          std::string_view(names.upper_name(i))})
                names_hold_line_feeds_ = names_hold_line_feeds_ || name.find('\n') != std::string_view::npos;
        if (procedure == FormatProcedure::kBlnkdisp)
            for (int i = 0; i < names.field_count(); ++i) blanks_by_type_.push_back(blank_by_type(i));
        if (procedure != FormatProcedure::kEditdata) return;
        for (int i = 0; i < names.field_count(); ++i) templates_.push_back(numeric_template(names.field(i)));
    }

    // BLNKDISP's share of a GET: the SAY of its blank where its value stands.
    void write_blanked(const FormatStatement& statement, const StatementFacts& facts) {
        const std::string* blank = blank_by_type_for(statement, facts);
        if (blank != nullptr && place_in_one_run(facts)) {
            out_.write_line(facts.place_as_written, std::string_view(*blank));
            return;
        }
        write_place(statement, facts);
        write_blank(statement, facts);
    }

    // The SAY statement of DISPSCRN: up to the end of the SAY's PICTURE clause, as
    // written, so its fields are the record's as in BLNKDISP and DISPDAT. ADDREC and
    // EDIT show the screen before BLANK or REC2BUF gives a memory variable its value.
    void write_say_part(const FormatStatement& statement) { write_line(statement.say_part); }

    // DISPDAT's share of a GET: the SAY of its value where it stands.
    void write_shown(const FormatStatement& statement, const StatementFacts& facts) {
        if (place_in_one_run(facts)) {
            std::string_view ref = reference(statement, facts.target);
            if (statement.get_picture.empty()) out_.write_line(facts.place_as_written, std::string_view("SAY "), ref);
            else out_.write_line(facts.place_as_written, std::string_view("SAY "), ref, std::string_view(" PICTURE "),
                                 statement.get_picture);
            return;
        }
        write_place(statement, facts);
        out_.write_run("SAY ");
        write_name(reference(statement, facts.target));
        write_picture(statement);
        out_.end_line();
    }

    // A statement's text holds no line feed (its lines were joined without them), so
    // it and its pieces are written as runs.
    void write_line(std::string_view text) { out_.write_line(text); }

    void write_not_used(const FormatStatement& statement) {
        out_.write_line(std::string_view("* format file line "), Decimal(static_cast<unsigned long>(statement.line)).text(),
                        std::string_view(" not used"));
    }

    // EDITDATA: the statement as written, its SAY expression and the GET's name on the
    // memory variables (under --mend a number's GET with its template). A memo field
    // has none, so its GET is left out.
    void write_edited(const FormatStatement& statement, const StatementFacts& facts) {
        const VariableNames::Target& target = facts.target;
        bool field = target.names == VariableNames::Names::kField;
        if (field && is_memo(names_.field(target.field))) {
            out_.write_run("* ");
            write_name(names_.upper_name(target.field));
            out_.write_run(" is a memo field: not edited here");
            out_.end_line();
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
        write_name(names_.variable(target.field));
        at = name + statement.get_name.size();
        const std::string& tmpl = templates_[static_cast<std::size_t>(target.field)];
        const PictureParts& parts = facts.picture;
        bool no_template = statement.get_picture.empty() || (facts.picture_literal && parts.template_blank);
        if (tmpl.empty() || !no_template) {
            write_line(text.substr(at));
            return;
        }
        // A number's GET without a template offers no decimals and takes any width: the
        // field's template goes in, after the name or in the PICTURE's place for one.
        if (statement.get_picture.empty()) {
            out_.write_output(" PICTURE '");
            out_.write_run(tmpl);
            out_.write_output("'");
            write_line(text.substr(at));
            return;
        }
        std::size_t start = offset_in(text, parts.tmpl);
        out_.write_run(text.substr(at, start - at));
        if (!parts.function.empty() && text[start - 1] != ' ') out_.write_output(" ");  // '@Z ' has its blank
        out_.write_run(tmpl);
        write_line(text.substr(start + parts.tmpl.size()));
    }

private:
    // A name made from the header's: a field's, its variable, its reference. The fuzz
    // target's field names hold line feeds; a real table's do not, and then each is
    // written as a run.
    void write_name(std::string_view name) {
        if (names_hold_line_feeds_) out_.write_output(name);
        else out_.write_run(name);
    }

    // The start of the SAY that takes a GET's place is one run of the statement's own
    // text, and the names hold no line feed: the line goes to the writer whole.
    bool place_in_one_run(const StatementFacts& facts) const {
        return facts.place == StatementFacts::Place::kAtGet && !facts.place_as_written.empty() &&
               !names_hold_line_feeds_;
    }

    // The start of the SAY that takes a GET's place (StatementFacts::place).
    void write_place(const FormatStatement& statement, const StatementFacts& facts) {
        switch (facts.place) {
        case StatementFacts::Place::kAtGet:
            if (!facts.place_as_written.empty()) {
                out_.write_run(facts.place_as_written);
                return;
            }
            out_.write_run("@ ");
            out_.write_run(statement.row);
            out_.write_run(",");
            out_.write_run(statement.column);
            out_.write_run(" ");
            return;
        case StatementFacts::Place::kPastText:
            if (!facts.place_as_written.empty()) {
                out_.write_run(facts.place_as_written);
            } else {
                out_.write_run("@ ");
                out_.write_run(statement.row);
                out_.write_run(",");
            }
            out_.write_run(facts.column_past_text.text());
            out_.write_run(" ");
            return;
        case StatementFacts::Place::kPastSay:
            write_line(statement.say_part);
            out_.write_run("@ ROW(),COL()+1 ");
            return;
        }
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

    std::string_view reference(const FormatStatement& statement, const VariableNames::Target& target) const {
        if (target.names == VariableNames::Names::kField) return names_.field_reference(target.field);
        return statement.get_name;
    }

    void write_picture(const FormatStatement& statement) {
        if (statement.get_picture.empty()) return;
        out_.write_run(" PICTURE ");
        out_.write_run(statement.get_picture);
    }

    void write_transform_width(std::string_view reference, std::string_view picture) {
        out_.write_run("LEN(TRANSFORM(");
        write_name(reference);
        out_.write_run(",");
        out_.write_run(picture.empty() ? std::string_view("''") : picture);
        out_.write_run("))");
    }

    // BLNKDISP: as wide as DISPDAT shows the value: the PICTURE's template, else the
    // field's width by its type; a variable's width only its value knows. A width
    // given as a number names the GET in a comment.
    void write_blank(const FormatStatement& statement, const StatementFacts& facts) {
        const VariableNames::Target& target = facts.target;
        std::string_view ref = reference(statement, target);
        bool field = target.names == VariableNames::Names::kField;
        std::string_view picture = statement.get_picture;
        const PictureParts& parts = facts.picture;
        bool literal = facts.picture_literal;  // and so not empty
        if (const std::string* blank = blank_by_type_for(statement, facts)) {
            write_name(*blank);
            out_.end_line();
            return;
        }
        out_.write_run("SAY SPACE(");
        if (literal && !parts.tmpl.empty()) {
            out_.write_run(Decimal(parts.tmpl.size()).text());
            out_.write_run(")   &&");
            if (field) write_name(names_.upper_name(target.field));
            else out_.write_run(statement.get_name);
        } else {
            write_transform_width(ref, picture);
            out_.write_run(")");
        }
        out_.end_line();
    }

    // The blank by type where a GET names a field and its PICTURE gives no template,
    // else null.
    const std::string* blank_by_type_for(const FormatStatement& statement, const StatementFacts& facts) const {
        if (facts.target.names != VariableNames::Names::kField) return nullptr;
        if (!statement.get_picture.empty() && !(facts.picture_literal && facts.picture.tmpl.empty())) return nullptr;
        return &blanks_by_type_[static_cast<std::size_t>(facts.target.field)];
    }

    // BLNKDISP's SAY of a field's blank by its type, the same for each of its GETs
    // without a template: its width and its name, or the width its value has.
    std::string blank_by_type(int field) const {
        int width = blank_width(names_.field(field), true);
        if (width == kNoBlankWidth) return "SAY SPACE(LEN(" + names_.field_reference(field) + "))";
        return "SAY SPACE(" + std::to_string(width) + ")   &&" + names_.upper_name(field);
    }

    const VariableNames& names_;
    ProcedureWriter& out_;
    std::vector<std::string> blanks_by_type_;  // BLNKDISP's, by field
    bool names_hold_line_feeds_ = false;
    std::string scratch_;
    std::vector<std::string> templates_;  // EDITDATA's: each field's numeric template, or ""
};

// What EDITDATA, BLNKDISP and DISPDAT write of a GET, and DISPSCRN of its SAY.
void write_get(MendedBody* const (&bodies)[4], const FormatStatement& statement, const StatementFacts& facts) {
    MendedBody* editdata = bodies[static_cast<int>(FormatProcedure::kEditdata)];
    MendedBody* dispscrn = bodies[static_cast<int>(FormatProcedure::kDispscrn)];
    MendedBody* blnkdisp = bodies[static_cast<int>(FormatProcedure::kBlnkdisp)];
    MendedBody* dispdat = bodies[static_cast<int>(FormatProcedure::kDispdat)];
    if (editdata != nullptr) editdata->write_edited(statement, facts);
    if (statement.has_say && dispscrn != nullptr) dispscrn->write_say_part(statement);
    if (blnkdisp != nullptr) blnkdisp->write_blanked(statement, facts);
    if (dispdat != nullptr) dispdat->write_shown(statement, facts);
}

// What each of the four bodies writes of one statement, told once for those being
// written: each procedure's body, by FormatProcedure, or null.
void write_statement(MendedBody* const (&bodies)[4], const FormatStatement& statement, const StatementFacts& facts) {
    MendedBody* dispscrn = bodies[static_cast<int>(FormatProcedure::kDispscrn)];
    switch (statement.kind) {
    case StatementKind::kOther: return;
    case StatementKind::kNotUnderstood: break;
    case StatementKind::kScreen:
        if (dispscrn != nullptr) dispscrn->write_line(statement.text);
        return;
    case StatementKind::kSayGet:
        if (facts.left_out) break;
        if (statement.has_get) write_get(bodies, statement, facts);
        else if (dispscrn != nullptr) dispscrn->write_say_part(statement);
        return;
    }
    for (MendedBody* body : bodies)
        if (body != nullptr) body->write_not_used(statement);
}

// The mend's bodies: all four from one reading of the statements, or one alone.
class MendedBodies final : public FormatBodies {
public:
    explicit MendedBodies(const VariableNames& names) : names_(names) {}

    void write_all(std::FILE* format, ProcedureWriter* const (&writers)[4]) override {
        MendedBody editdata(names_, *writers[0], FormatProcedure::kEditdata);
        MendedBody dispscrn(names_, *writers[1], FormatProcedure::kDispscrn);
        MendedBody blnkdisp(names_, *writers[2], FormatProcedure::kBlnkdisp);
        MendedBody dispdat(names_, *writers[3], FormatProcedure::kDispdat);
        MendedBody* const bodies[] = {&editdata, &dispscrn, &blnkdisp, &dispdat};
        StatementReader reader(format);
        FormatStatement statement;
        StatementFacts facts;
        while (reader.next(statement) && !writers[0]->failed()) {
            learn(names_, statement, facts);
            write_statement(bodies, statement, facts);
        }
    }

    void write_one(FormatProcedure procedure, std::FILE* format, ProcedureWriter& out) override {
        MendedBody body(names_, out, procedure);
        MendedBody* bodies[4] = {};
        bodies[static_cast<int>(procedure)] = &body;
        StatementReader reader(format);
        FormatStatement statement;
        StatementFacts facts;
        while (reader.next(statement) && !out.failed()) {
            learn(names_, statement, facts);
            write_statement(bodies, statement, facts);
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
