// The mended EDITDATA, DISPSCRN, BLNKDISP and DISPDAT, one format-file statement at a
// time, all four from one reading of the file.
#include <cerrno>
#include <charconv>
#include <concepts>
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

// A line of several runs is copied by whole blocks (ProcedureWriter::write_padded_line):
// the statement's views, the fields' texts, the literals below and the places and
// numbers made here are all readable that far past their end.
static_assert(kStatementReadableAfter >= ProcedureWriter::kCopyBlock);

constexpr auto kPicture = padded(" PICTURE ");
constexpr auto kPictureQuote = padded(" PICTURE '");
constexpr auto kQuote = padded("'");
constexpr auto kBlank = padded(" ");
constexpr auto kNothing = padded("");
constexpr auto kSay = padded("SAY ");
constexpr auto kSaySpace = padded("SAY SPACE(");
constexpr auto kWidthOf = padded(")   &&");
constexpr auto kSaySpaceLenTransform = padded("SAY SPACE(LEN(TRANSFORM(");
constexpr auto kComma = padded(",");
constexpr auto kNoPicture = padded("''");
constexpr auto kCloseThree = padded(")))");
constexpr auto kPlaceAfterSay = padded("@ ROW(),COL()+1 ");
constexpr auto kLineNumber = padded("* format file line ");
constexpr auto kNotUsed = padded(" not used");

std::size_t offset_in(std::string_view text, std::string_view part) {
    return static_cast<std::size_t>(part.data() - text.data());
}

// A number as the procedures write it, in a buffer of its own, padded.
class Decimal {
public:
    Decimal() = default;
    explicit Decimal(unsigned long number) {
        auto result = std::to_chars(digits_, digits_ + sizeof digits_, number);
        length_ = static_cast<std::size_t>(result.ptr - digits_);
    }
    std::string_view text() const { return {digits_, length_}; }

private:
    char digits_[24 + ProcedureWriter::kCopyBlock] = {};
    std::size_t length_ = 0;
};

// What the four procedures ask of a GET, worked out once for all of them.
struct StatementFacts {
    VariableNames::Target target;  // what its GET names
    // The start of the SAY that takes a GET's place, as one run: alone, "@ row,column "
    // at the GET's own place; after a quoted SAY text at fixed numbers, one column past
    // the text; after any other SAY, "@ ROW(),COL()+1 " on the line after that SAY,
    // written again as it stands (place_after_say).
    std::string_view place;
    bool place_after_say = false;
    std::string made_place;  // the place where the statement's own text does not begin with it, padded
    // Its GET's PICTURE taken apart, for EDITDATA and BLNKDISP alike; picture is read
    // only where picture_literal.
    bool picture_literal = false;  // one quoted text
    PictureParts picture;
};

// The statement begins "@ row," as written: "@", a blank, the row and its comma.
bool row_as_written(const FormatStatement& statement) {
    std::string_view text = statement.text;
    std::string_view row = statement.row;
    const char* row_end = row.data() + row.size();
    return text.size() > 2 && text[1] == ' ' && row.data() == text.data() + 2 &&
           text.data() + text.size() > row_end && *row_end == ',';
}

// Where a GET's value stands (StatementFacts::place) where the statement's own text
// does not begin with it: made in made_place.
[[gnu::noinline]] void make_place(const FormatStatement& statement, StatementFacts& facts) {
    std::string_view text = statement.text;
    std::string_view row = statement.row;
    std::string_view column = statement.column;
    std::string& made = facts.made_place;
    unsigned long number = 0;
    if (!statement.has_say) {
        made.assign("@ ").append(row).append(",").append(column).append(" ");
    } else if (statement.say_is_text && is_number(row) && is_number(column) &&
               std::from_chars(column.data(), column.data() + column.size(), number).ec == std::errc{}) {
        if (row_as_written(statement)) made.assign(text.substr(0, offset_in(text, row) + row.size() + 1));
        else made.assign("@ ").append(row).append(",");
        made.append(Decimal(number + statement.say_text.size() + 1).text()).append(" ");
    } else {
        facts.place = kPlaceAfterSay.text();
        facts.place_after_say = true;
        return;
    }
    std::size_t size = made.size();
    made.append(ProcedureWriter::kCopyBlock, '\0');
    facts.place = std::string_view(made.data(), size);
}

// Where a GET's value stands (StatementFacts::place): most often, for a GET alone, the
// statement's own "@ row,column " taken where it lies: "@", a blank, the row, its
// comma, the column and the blank after it.
void learn_place(const FormatStatement& statement, StatementFacts& facts) {
    facts.place_after_say = false;
    const char* text = statement.text.data();
    const char* row = statement.row.data();
    const char* row_end = row + statement.row.size();
    const char* column_end = statement.column.data() + statement.column.size();
    if (!statement.has_say && row == text + 2 && statement.column.data() == row_end + 1 && text[1] == ' ' &&
        *row_end == ',' && column_end < text + statement.text.size() && *column_end == ' ') {
        facts.place = {text, static_cast<std::size_t>(column_end + 1 - text)};
        return;
    }
    make_place(statement, facts);
}

// What the bodies ask of a GET: what it names, where its value stands, its PICTURE.
[[gnu::always_inline]] inline void learn_get(const VariableNames& names, const FormatStatement& statement,
                                             StatementFacts& facts) {
    facts.target = names.get_target(statement.get_name);
    facts.picture_literal = statement.get_picture_is_text;
    if (facts.picture_literal)
        split_picture_text(statement.get_picture.substr(1, statement.get_picture.size() - 2), facts.picture);
    learn_place(statement, facts);
}

// A SAY of a name that is no dBase III name leaves its statement out.
bool say_left_out(const FormatStatement& statement) {
    return statement.has_say && !statement.say_is_text &&
           !first_no_dbase_name(statement.say_expression).empty();
}

// What the bodies write of a GET of each of the table's fields, made once a run: a
// field is named by many GETs. In file form (ProcedureWriter::in_file_form), so that
// a name from the header that holds a line feed goes into a line whole.
struct FieldTexts {
    std::string_view variable;  // EDITDATA's name for it
    std::string_view reference;
    std::string_view upper_name;
    std::string_view tmpl;       // EDITDATA's template for a number, or empty
    std::string_view memo_line;  // EDITDATA's line for a memo field's GET, or empty
    std::string_view blank;      // BLNKDISP's SAY of its blank by type
    std::string_view shown;      // DISPDAT's SAY of its value: "SAY " and its reference
    bool memo = false;
};

// The template of a numeric field: its integer digits as nines, a point and its
// decimals as nines where both fit, else as many nines as its length. "" for other
// fields, and for decimals that do not fit the length: that GET stays as written.
std::string numeric_template(const FieldDescriptor& field) {
    if ((field.type != 'N' && field.type != 'F') || field.length == 0 || field.decimals >= field.length)
        return "";
    if (field.decimals > 0 && field.decimals + 1 < field.length)
        return std::string(field.length - field.decimals - 1u, '9') + "." +
               std::string(field.decimals, '9');
    return std::string(field.length, '9');
}

// BLNKDISP's SAY of a field's blank by its type, the same for each of its GETs
// without a template: its width and its name, or the width its value has.
std::string blank_by_type(const FieldDescriptor& field, const std::string& reference,
                          const std::string& upper_name) {
    int width = blank_width(field, true);
    if (width == kNoBlankWidth) return "SAY SPACE(LEN(" + reference + "))";
    return "SAY SPACE(" + std::to_string(width) + ")   &&" + upper_name;
}

// Every field's texts, in one block of bytes, each followed by
// ProcedureWriter::kCopyBlock bytes of 0.
class FieldTextsTable {
public:
    explicit FieldTextsTable(const VariableNames& names) : fields_(static_cast<std::size_t>(names.field_count())) {
        static constexpr std::string_view FieldTexts::*kTexts[] = {
            &FieldTexts::variable, &FieldTexts::reference, &FieldTexts::upper_name, &FieldTexts::tmpl,
            &FieldTexts::memo_line, &FieldTexts::blank, &FieldTexts::shown};
        std::vector<std::string> made;  // each field's, in the order of kTexts
        made.reserve(fields_.size() * std::size(kTexts));
        for (int i = 0; i < names.field_count(); ++i) {
            const FieldDescriptor& field = names.field(i);
            std::string reference = ProcedureWriter::in_file_form(names.field_reference(i));
            std::string upper_name = ProcedureWriter::in_file_form(names.upper_name(i));
            fields_[static_cast<std::size_t>(i)].memo = is_memo(field);
            made.push_back(ProcedureWriter::in_file_form(names.variable(i)));
            made.push_back(reference);
            made.push_back(upper_name);
            made.push_back(numeric_template(field));
            made.push_back(is_memo(field) ? "* " + upper_name + " is a memo field: not edited here" : "");
            made.push_back(blank_by_type(field, reference, upper_name));
            made.push_back("SAY " + reference);
        }
        std::size_t size = 0;
        for (const std::string& text : made) size += text.size() + ProcedureWriter::kCopyBlock;
        bytes_.reserve(size);  // all of it: the views taken stay where they are
        auto text = made.begin();
        for (FieldTexts& field : fields_) {
            for (std::string_view FieldTexts::*member : kTexts) {
                field.*member = std::string_view(bytes_.data() + bytes_.size(), text->size());
                bytes_.append(*text++).append(ProcedureWriter::kCopyBlock, '\0');
            }
        }
    }
    FieldTextsTable(const FieldTextsTable&) = delete;
    FieldTextsTable& operator=(const FieldTextsTable&) = delete;

    const FieldTexts* data() const { return fields_.data(); }  // by field

private:
    std::string bytes_;
    std::vector<FieldTexts> fields_;  // by field
};

// One procedure's body, to the procedure file or to a held body's writer. Each line
// goes out whole, as runs: pieces of the statement's text (which holds no line feed,
// its lines were joined without them), literal texts, and the field's texts.
class MendedBody {
public:
    MendedBody(const VariableNames& names, const FieldTextsTable& fields, ProcedureWriter& out)
        : names_(names), fields_(fields.data()), out_(out) {}

    // BLNKDISP's share of a GET: the SAY of its blank where its value stands, as wide
    // as DISPDAT shows the value: the PICTURE's template, else the field's width by its
    // type; a variable's width only its value knows. A width given as a number names
    // the GET in a comment.
    void write_blanked(const FormatStatement& statement, const StatementFacts& facts) {
        if (facts.place_after_say) line(statement.say_part);
        if (const std::string_view* blank = blank_by_type_for(statement, facts))
            line(facts.place, *blank);
        else write_blank_by_picture(statement, facts);
    }

    // The SAY statement of DISPSCRN: up to the end of the SAY's PICTURE clause, as
    // written, so its fields are the record's as in BLNKDISP and DISPDAT. ADDREC and
    // EDIT show the screen before BLANK or REC2BUF gives a memory variable its value.
    void write_say_part(const FormatStatement& statement) { line(statement.say_part); }

    // DISPDAT's share of a GET: the SAY of its value where it stands.
    void write_shown(const FormatStatement& statement, const StatementFacts& facts) {
        if (facts.place_after_say) line(statement.say_part);
        if (facts.target.names != VariableNames::Names::kField) {
            write_variable_shown(statement, facts);
            return;
        }
        std::string_view shown = field(facts.target).shown;
        if (statement.get_picture.empty()) line(facts.place, shown);
        else line(facts.place, shown, kPicture.text(), statement.get_picture);
    }

    void write_statement_text(const FormatStatement& statement) { line(statement.text); }

    void write_not_used(const FormatStatement& statement) {
        line(kLineNumber.text(), Decimal(static_cast<unsigned long>(statement.line)).text(), kNotUsed.text());
    }

    // EDITDATA: the statement as written, its SAY expression and the GET's name on the
    // memory variables (under --mend a number's GET with its template). A memo field
    // has none, so its GET is left out.
    void write_edited(const FormatStatement& statement, const StatementFacts& facts) {
        const VariableNames::Target& target = facts.target;
        bool field = target.names == VariableNames::Names::kField;
        if (field && this->field(target).memo) {
            line(this->field(target).memo_line);
            return;
        }
        std::string_view text = statement.text;
        std::size_t at = 0;
        if (statement.has_say) at = write_up_to_say_end(statement);
        if (!field) {
            line(text.substr(at));
            return;
        }
        std::size_t name = offset_in(text, statement.get_name);
        std::string_view before = text.substr(at, name - at);
        const FieldTexts& texts = this->field(target);
        std::string_view variable = texts.variable;
        at = name + statement.get_name.size();
        std::string_view tmpl = texts.tmpl;
        bool no_template = statement.get_picture.empty() ||
                           (facts.picture_literal && facts.picture.template_blank);
        if (tmpl.empty() || !no_template) {
            line(before, variable, text.substr(at));
            return;
        }
        write_with_template(statement, facts.picture, before, variable, at, tmpl);
    }

private:
    // A number's GET without a template offers no decimals and takes any width: the
    // field's template goes in, after the name (before it, the line up to the name, and
    // the variable in its place) or in the PICTURE's place for one.
    [[gnu::noinline]] void write_with_template(const FormatStatement& statement, const PictureParts& parts,
                                               std::string_view before, std::string_view variable,
                                               std::size_t past_name, std::string_view tmpl) {
        std::string_view text = statement.text;
        if (statement.get_picture.empty()) {
            line(before, variable, kPictureQuote.text(), tmpl, kQuote.text(), text.substr(past_name));
            return;
        }
        std::size_t start = offset_in(text, parts.tmpl);
        bool own_blank = parts.function.empty() || text[start - 1] == ' ';  // '@Z ' has its blank
        line(before, variable, text.substr(past_name, start - past_name), own_blank ? kNothing.text() : kBlank.text(),
             tmpl, text.substr(start + parts.tmpl.size()));
    }

    // BLNKDISP's blank where the GET's PICTURE tells its width: its template's, given as
    // a number, which names the GET in a comment; else as wide as the value it shows.
    [[gnu::noinline]] void write_blank_by_picture(const FormatStatement& statement,
                                                  const StatementFacts& facts) {
        const VariableNames::Target& target = facts.target;
        if (facts.picture_literal && !facts.picture.tmpl.empty()) {
            bool field = target.names == VariableNames::Names::kField;
            line(facts.place, kSaySpace.text(), Decimal(facts.picture.tmpl.size()).text(), kWidthOf.text(),
                 field ? this->field(target).upper_name : statement.get_name);
            return;
        }
        std::string_view picture = statement.get_picture;
        line(facts.place, kSaySpaceLenTransform.text(), reference(statement, target), kComma.text(),
             picture.empty() ? kNoPicture.text() : picture, kCloseThree.text());
    }

    // One line of runs, whole: several copied by whole blocks; one alone, often long
    // (a SAY's text), as it stands.
    void line(std::same_as<std::string_view> auto... runs) {
        if constexpr (sizeof...(runs) == 1) out_.write_line(runs...);
        else out_.write_padded_line(runs...);
    }

    // EDITDATA's statement up to the end of its SAY expression, the expression on the
    // memory variables (a quoted text names no field); where the text goes on.
    [[gnu::noinline]] std::size_t write_up_to_say_end(const FormatStatement& statement) {
        std::string_view text = statement.text;
        std::size_t expression = offset_in(text, statement.say_expression);
        out_.write_run(text.substr(0, expression));
        if (statement.say_is_text) {
            out_.write_run(statement.say_expression);
        } else {
            scratch_.clear();
            names_.append_with_variables(statement.say_expression, scratch_);
            out_.write_output(scratch_);
        }
        return expression + statement.say_expression.size();
    }

    std::string_view reference(const FormatStatement& statement, const VariableNames::Target& target) const {
        if (target.names == VariableNames::Names::kField) return field(target).reference;
        return statement.get_name;
    }

    // The blank by type where a GET names a field and its PICTURE gives no template,
    // else null.
    const std::string_view* blank_by_type_for(const FormatStatement& statement, const StatementFacts& facts) const {
        if (facts.target.names != VariableNames::Names::kField) return nullptr;
        if (!statement.get_picture.empty() && !(facts.picture_literal && facts.picture.tmpl.empty()))
            return nullptr;
        return &field(facts.target).blank;
    }

    const FieldTexts& field(const VariableNames::Target& target) const {
        return fields_[static_cast<std::size_t>(target.field)];
    }

    // DISPDAT's SAY of a GET that names no field of this table.
    [[gnu::noinline]] void write_variable_shown(const FormatStatement& statement, const StatementFacts& facts) {
        if (statement.get_picture.empty()) line(facts.place, kSay.text(), statement.get_name);
        else line(facts.place, kSay.text(), statement.get_name, kPicture.text(), statement.get_picture);
    }

    const VariableNames& names_;
    const FieldTexts* fields_;  // by field
    ProcedureWriter& out_;
    std::string scratch_;
};

// What EDITDATA, BLNKDISP and DISPDAT write of a GET, and DISPSCRN of its SAY; false,
// with nothing written, where it names nothing the procedures can use.
[[gnu::noinline]] bool write_get(MendedBody* const (&bodies)[4], const VariableNames& names,
                                 const FormatStatement& statement, StatementFacts& facts) {
    learn_get(names, statement, facts);
    if (facts.target.names == VariableNames::Names::kLeftOut) return false;
    MendedBody* editdata = bodies[static_cast<int>(FormatProcedure::kEditdata)];
    MendedBody* dispscrn = bodies[static_cast<int>(FormatProcedure::kDispscrn)];
    MendedBody* blnkdisp = bodies[static_cast<int>(FormatProcedure::kBlnkdisp)];
    MendedBody* dispdat = bodies[static_cast<int>(FormatProcedure::kDispdat)];
    editdata->write_edited(statement, facts);
    if (statement.has_say) dispscrn->write_say_part(statement);
    blnkdisp->write_blanked(statement, facts);
    dispdat->write_shown(statement, facts);
    return true;
}

// What each of the four bodies (by FormatProcedure) writes of one statement, told
// once for all four. A GET that names nothing the procedures can use leaves its
// statement out.
// Inline in the loop over the statements, which the common SAY takes without a
// call; a GET learnt and written in one call of its own, so that the compiler keeps
// the copies of its lines inline there.
[[gnu::always_inline]] inline void write_statement(MendedBody* const (&bodies)[4], const VariableNames& names,
                                                   const FormatStatement& statement, StatementFacts& facts) {
    MendedBody* dispscrn = bodies[static_cast<int>(FormatProcedure::kDispscrn)];
    switch (statement.kind) {
    case StatementKind::kOther: return;
    case StatementKind::kNotUnderstood: break;
    case StatementKind::kScreen:
        dispscrn->write_statement_text(statement);
        return;
    case StatementKind::kSayGet:
        if (say_left_out(statement)) break;
        if (!statement.has_get) {
            dispscrn->write_say_part(statement);
            return;
        }
        if (!write_get(bodies, names, statement, facts)) break;
        return;
    }
    for (MendedBody* body : bodies) body->write_not_used(statement);
}

// Where the bodies go that are not wanted, when one alone is made again.
class DroppedSink final : public OutputSink {
public:
    bool write(const char*, std::size_t) override { return true; }
};

// The mend's bodies: all four from one reading of the statements, or one alone.
class MendedBodies final : public FormatBodies {
public:
    explicit MendedBodies(const VariableNames& names) : names_(names) {}

    void write_all(FormatSource format, ProcedureWriter* const (&writers)[4]) override {
        write_bodies(format, writers, *writers[static_cast<int>(FormatProcedure::kEditdata)]);
    }

    // The other three are written as well, and dropped: the four have one way of being
    // written, and this one is rare (a held body lost).
    void write_one(FormatProcedure procedure, std::FILE* format, ProcedureWriter& out) override {
        DroppedSink nowhere;
        auto dropped = std::make_unique<ProcedureWriter>(nowhere);  // a block: not on the stack
        ProcedureWriter* writers[4] = {dropped.get(), dropped.get(), dropped.get(), dropped.get()};
        writers[static_cast<int>(procedure)] = &out;
        write_bodies(format, writers, out);
    }

private:
    // Each body to its writer, to the file's end or until `watched` fails.
    void write_bodies(FormatSource format, ProcedureWriter* const (&writers)[4], const ProcedureWriter& watched) {
        FieldTextsTable fields(names_);
        MendedBody editdata(names_, fields, *writers[0]);
        MendedBody dispscrn(names_, fields, *writers[1]);
        MendedBody blnkdisp(names_, fields, *writers[2]);
        MendedBody dispdat(names_, fields, *writers[3]);
        MendedBody* const bodies[] = {&editdata, &dispscrn, &blnkdisp, &dispdat};
        StatementReader reader(format);
        FormatStatement statement;
        StatementFacts facts;
        while (reader.next(statement) && !watched.failed()) write_statement(bodies, names_, statement, facts);
    }

    const VariableNames& names_;
};

}  // namespace

void write_mended_format_procedures(const RunState& run, const VariableNames& names,
                                    ProcedureWriter& out, GenerationReport& report) {
    MendedBodies bodies(names);
    write_format_procedures(run, out, report, bodies);
}
