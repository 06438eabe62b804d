// The hazards of the generated procedures, found in the table, the settings and the
// format file, and told one at a time. The format file's are found in the same
// FormatLines and FormatStatements the procedures are written from, each beside what
// the rule it tells of does there.
#include "format/hazards.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "ascii.h"
#include "cp437.h"
#include "format/expression_names.h"
#include "format/format_rules.h"
#include "format/format_statements.h"
#include "format/format_text.h"

namespace {

// A quoted text shown in a warning is cut after this many characters.
constexpr std::size_t kQuoteShown = 40;

// Held text as a warning carries it: UTF-8, a control code kept as it is for each form
// of the report to show its own way.
std::string as_text(std::string_view cp437) { return cp437_to_utf8(std::string(cp437)); }

// What dBase reads an arithmetic sign inside a name as.
const char* arithmetic_reading(char c) {
    switch (c) {
    case '+': return "an addition";
    case '-': return "a subtraction";
    case '*': return "a multiplication";
    case '/': return "a division";
    default: return nullptr;
    }
}

// A field that dBase cannot name as the statements name it: what those statements
// become. "" for a name that dBase can take.
std::string name_hazard(const VariableNames& names, int field) {
    std::string_view name = field_name(names.field(field));
    if (is_dbase_name(name)) return "";
    const int field_number = field + 1;
    const std::string& variable = names.variable(field);
    std::string shown_name = escaped_name(name);
    std::string declared = "PUBLIC " + escaped_name(variable);
    if (name.empty())
        return "field " + std::to_string(field_number) +
               ": the name is empty, so the statements that name the field name no field, and "
               "its memory variable is the prefix alone: " + declared;
    std::string field_text = "field " + shown_name + ": ";
    for (char c : name) {
        auto byte = static_cast<unsigned char>(c);
        if (!is_control_code(byte)) continue;
        return field_text + "the name holds the control code " + escaped_name(std::string_view(&c, 1)) +
               ", which goes into the procedure file as it stands and breaks every line that "
               "names the field, " + declared + " the first";
    }
    std::string stored = "STORE " + shown_name + " TO " + escaped_name(variable);
    if (name.size() > kDbaseNameMax) {
        std::string_view kept = name.substr(0, kDbaseNameMax);
        return field_text + "the name has " + std::to_string(name.size()) +
               " characters, and dBase keeps " + std::to_string(kDbaseNameMax) + " of a name: " +
               stored + " and the other statements that name the field name " + escaped_name(kept) +
               " instead";
    }
    if (!is_ascii_letter(name[0]))
        return field_text + "a dBase name begins with a letter, and this one with \"" +
               escaped_name(name.substr(0, 1)) + "\": " + stored +
               " and the other statements that name the field cannot compile";
    char odd = *std::find_if_not(name.begin(), name.end(), is_dbase_name_character);
    std::string text = field_text + "the name holds \"" + escaped_name(std::string_view(&odd, 1)) +
                       "\", and a dBase name only letters, digits and underscores: ";
    if (const char* reading = arithmetic_reading(odd))
        return text + "dBase reads " + escaped_name(variable) + " in " + declared + " as " + reading +
               ", and the other statements that name the field likewise";
    return text + declared + " and the other statements that name the field cannot compile";
}

// The memory variables of EDIT and ADDREC, which a field of the same name hides.
struct TemplateVariable {
    const char* name;
    const char* used_by;
};

constexpr TemplateVariable kTemplateVariables[] = {
    {"OPTION", "EDIT uses a memory variable"},
    {"CORRECT", "EDIT and ADDREC use a memory variable"},
    {"RECN", "EDIT uses a memory variable"},
};

// Where the quoted text holding text[at] opens, or kNoPosition when text[at] is not
// inside one. A quote that is never closed runs to the end of the line.
std::size_t quote_around(std::string_view text, std::size_t at) {
    char closing = 0;
    std::size_t opened = kNoPosition;
    for (std::size_t i = 0; i < text.size() && i <= at; ++i) {
        if (closing != 0) {
            if (text[i] == closing) {
                if (i == at) return opened;
                closing = 0;
            }
            continue;
        }
        closing = closing_quote(text[i]);
        if (closing != 0) opened = i;
    }
    return closing != 0 ? opened : kNoPosition;
}

// The quoted text that opens at `opened`, delimiters included, cut for a message.
std::string quoted_text(std::string_view text, std::size_t opened) {
    std::string_view quote = text.substr(opened, past_quoted_text(text, opened) - opened);
    if (quote.size() <= kQuoteShown) return as_text(quote);
    return as_text(quote.substr(0, kQuoteShown)) + "...";
}

// The first word outside quotes, at or after `from`, for which `matches` holds; words
// are separated by blanks. kNoPosition when there is none.
template <typename Match>
std::size_t find_word(std::string_view text, std::size_t from, Match matches) {
    std::size_t i = 0;
    while (i < text.size()) {
        if (std::size_t past = past_quoted_text(text, i); past != i) {
            i = past;
            continue;
        }
        if (is_blank(text[i])) {
            ++i;
            continue;
        }
        std::size_t start = i;
        while (i < text.size() && !is_blank(text[i]) && closing_quote(text[i]) == 0) ++i;
        if (start >= from && matches(text.substr(start, i - start))) return start;
    }
    return kNoPosition;
}

bool is_get_word(std::string_view word) { return same_ignoring_case(word, "GET"); }
bool is_say_word(std::string_view word) { return same_ignoring_case(word, "SAY"); }
bool is_to_word(std::string_view word) { return same_ignoring_case(word, "TO"); }

// PICTURE, or any abbreviation of it dBase takes.
bool is_picture_word(std::string_view word) { return is_keyword_abbreviation(word, "PICTURE"); }

bool has_decimals(const FieldDescriptor& field) {
    return (field.type == 'N' || field.type == 'F') && field.decimals != 0;
}

std::string decimals_lost(const RunState& run, const std::string& get, const FieldDescriptor& field) {
    return get + ": " + as_text(field_name(field)) + " is numeric with " + std::to_string(unsigned{field.decimals}) +
           " decimals and the GET has no PICTURE; BLANK stores " + as_text(run.settings.numeric_default) +
           ", so the GET offers no decimal places and typed decimals are lost";
}

// The four procedures of the format file, as a set.
enum FormatProcedures : unsigned {
    kEditdata = 1,
    kDispscrn = 2,
    kBlnkdisp = 4,
    kDispdat = 8,
};

// "A", "A and B", "A, B and C".
std::string listed(const std::vector<std::string>& words, const char* last_join) {
    std::string text;
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (i > 0) text += i + 1 == words.size() ? std::string(" ") + last_join + " " : std::string(", ");
        text += words[i];
    }
    return text;
}

std::vector<std::string> procedure_names(unsigned procedures) {
    std::vector<std::string> names;
    if ((procedures & kEditdata) != 0) names.push_back("EDITDATA");
    if ((procedures & kDispscrn) != 0) names.push_back("DISPSCRN");
    if ((procedures & kBlnkdisp) != 0) names.push_back("BLNKDISP");
    if ((procedures & kDispdat) != 0) names.push_back("DISPDAT");
    return names;
}

// The procedures of the textual rules that take a piece: DISPSCRN by a capital S or
// T, the other three by a capital G.
unsigned procedures_taking(const FormatLine& unit) {
    unsigned procedures = 0;
    if (unit.stop_letter() == 'G') procedures |= kEditdata | kBlnkdisp | kDispdat;
    if (unit.screen_stop_letter() == 'S' || unit.screen_stop_letter() == 'T') procedures |= kDispscrn;
    return procedures;
}

// A statement's text as a warning shows it, cut after kQuoteShown characters.
std::string shown(std::string_view text) {
    if (text.size() <= kQuoteShown) return as_text(text);
    return as_text(text.substr(0, kQuoteShown)) + "...";
}

// The memory variables that a format file's SAY and GET statements name and that
// neither the table nor the procedures create: the calling program's own. Each is told
// once, at its first use.
class CallerVariables {
public:
    CallerVariables(const RunState& run, const VariableNames& names) : run_(run), names_(names) {}

    // The SAY expression, in the procedures that name it.
    template <typename Warn>
    void check_say(const FormatStatement& statement, unsigned procedures, Warn warn) {
        check(statement.say_expression, "SAY ", statement.say_expression, procedures, warn);
    }

    // A GET's name, in the procedures that name the GET, and the expressions of its
    // clauses, which EDITDATA's READ works out.
    template <typename Warn>
    void check_get(const FormatStatement& statement, unsigned procedures, Warn warn) {
        check(statement.get_name, "GET ", statement.get_name, procedures, warn);
        if ((procedures & kEditdata) == 0) return;
        for (std::size_t i = 0; i < statement.read_clause_count; ++i)
            check(statement.read_clauses[i], "GET ", statement.get_name, kEditdata, warn);
    }

private:
    // The warning opens with `keyword` and `what`, the statement's SAY or GET as shown.
    template <typename Warn>
    void check(std::string_view expression, const char* keyword, std::string_view what, unsigned procedures,
               Warn warn) {
        ExpressionNames scan(expression);
        ExpressionName found;
        while (scan.next(found)) {
            bool variable = found.kind == ExpressionName::Kind::kMemoryVariable ||
                            (found.kind == ExpressionName::Kind::kName && names_.find_field(found.name) < 0);
            if (!variable || names_.creates_variable(found.name)) continue;
            if (!told_.insert(name_key(found.name)).second) continue;
            std::vector<std::string> naming = procedure_names(procedures);
            warn(keyword + shown(what) + ": " + as_text(found.name) +
                 " is a memory variable that neither the table nor the procedures create: " + listed(naming, "and") +
                 (naming.size() == 1 ? " names" : " name") + " it, so the calling program must create it ahead of " +
                 calls(procedures) + ", or each stops with \"Variable not found\"");
        }
    }

    // The DO statements that reach the procedures: ADDREC runs DISPSCRN and EDITDATA,
    // EDIT those and DISPDAT, and the caller may run any of the four itself.
    std::string calls(unsigned procedures) const {
        std::string prefix = run_.settings.procedure_prefix;
        std::vector<std::string> calls;
        if ((procedures & (kDispscrn | kEditdata)) != 0) calls.push_back("DO " + prefix + "ADDREC");
        if ((procedures & (kDispscrn | kEditdata | kDispdat)) != 0) calls.push_back("DO " + prefix + "EDIT");
        for (const std::string& name : procedure_names(procedures)) calls.push_back("DO " + prefix + name);
        return listed(calls, "or");
    }

    const RunState& run_;
    const VariableNames& names_;
    std::unordered_set<std::string> told_;
};

// A SAY expression's first name that is no dBase III name, as the warning tells it.
std::string no_dbase_name_text(std::string_view expression, std::string_view name) {
    return "SAY " + shown(expression) + ": " + as_text(name) +
           " is no dBase III name (dBase II allowed a colon in a name), and dBase III stops there with a "
           "syntax error";
}

class FormatChecker {
public:
    FormatChecker(const RunState& run, const VariableNames& names, const std::string& file, WarningSink& sink)
        : run_(run), names_(names), sink_(sink), alias_(run.alias_prefix), file_(file), callers_(run, names) {}

    int warnings() const { return warnings_; }

    // One piece as the procedures read it. A line longer than one read is told once,
    // at its second piece. A comment line does no harm in any procedure; what is left
    // of a long one after its first piece is a line of its own to them.
    void check(const FormatLine& unit) {
        line_number_ = unit.line;
        if (unit.continued && told_long_ != unit.line) {
            long_line();
            told_long_ = unit.line;
        }
        std::string_view line = unit.text;
        if (!unit.continued && is_comment_line(line)) {
            continuing_ = false;
            return;
        }
        // dBase reads the whole line as one statement, the last line alone too.
        bool whole = !unit.continued && (unit.piece.size() < kFormatReadMax || unit.piece.back() == '\n');
        if (whole) check_statement(unit);
        else continuing_ = false;
        std::size_t stop = unit.stop;
        bool lower_case_get = check_lower_case_get(unit);
        if (!unit.continued && !lower_case_get) check_line_in_no_procedure(unit);
        if (stop == kNoPosition) return;
        std::size_t quote = quote_around(line, stop);
        if (quote != kNoPosition) {
            check_quoted_stop(line, stop, quote);
            return;
        }
        if (line[stop] == 'G') check_get(unit);
        else check_get_after_stop(line, stop);
    }

private:
    void long_line() {
        warn(kLineTooLong, "the line is longer than one read (" + std::to_string(kFormatReadMax) +
             " characters with its line feed), so the procedures handle it as several lines");
    }

    void warn(CheckRule rule, const std::string& text) {
        ++warnings_;
        sink_.warning({file_, line_number_, rule, text});
    }

    // A get whose G is not a capital: the scan passes over it. True when told.
    bool check_lower_case_get(const FormatLine& unit) {
        std::string_view line = unit.text;
        std::size_t stop = unit.stop;
        std::size_t get = find_word(line, 0, is_get_word);
        if (get == kNoPosition || line[get] != 'g') return false;
        if (stop != kNoPosition && stop < get) return false;
        std::string text = "the keyword " + as_text(line.substr(get, 3)) +
                           " is in lower case and no capital S or G comes before it: "
                           "EDITDATA, BLNKDISP and DISPDAT do not take this GET, so " +
                           as_text(field_token(line, get)) + " is never edited, blanked or shown";
        if ((procedures_taking(unit) & kDispscrn) != 0)
            text += " (DISPSCRN still copies the line as a screen line)";
        else if (find_word(line, 0, is_say_word) != kNoPosition)
            text += ", and with no capital S or T DISPSCRN does not take the line either, so its SAY is never shown";
        warn(kLowerCaseGet, text);
        return true;
    }

    // An @ line whose SAY or TO no procedure takes: it holds no capital S, T or G.
    void check_line_in_no_procedure(const FormatLine& unit) {
        std::string_view line = unit.text;
        std::size_t start = line.find_first_not_of(" \t");
        if (start == std::string_view::npos || line[start] != '@' || procedures_taking(unit) != 0) return;
        std::size_t say = find_word(line, 0, is_say_word);
        std::size_t to = find_word(line, 0, is_to_word);
        if (say == kNoPosition && to == kNoPosition) return;
        std::string text = "the line has no capital S, T or G, so no procedure takes it: ";
        if (say != kNoPosition)
            text += "DISPSCRN never shows what its " + as_text(line.substr(say, 3)) + " writes";
        else
            text += "DISPSCRN never draws its box (" + as_text(line.substr(to, 2)) + ")";
        warn(kLineInNoProcedure, text + ", though dBase does (write the keyword in capitals)");
    }

    // The line as the one statement dBase reads it as: continued with `;`, or its SAY
    // and GET names.
    void check_statement(const FormatLine& unit) {
        std::string_view line = unit.text;
        FormatStatement statement;
        statement.line = line_number_;
        if (!parse_line(line, statement)) {
            if (!continuing_) warn_continued(unit);
            continuing_ = true;
            return;
        }
        if (continuing_) {  // the statement's last line: told at its first
            continuing_ = false;
            return;
        }
        unsigned procedures = procedures_taking(unit);
        if (statement.kind != StatementKind::kSayGet || procedures == 0) return;
        if (statement.has_say && !statement.say_is_text) {
            std::string_view name = first_no_dbase_name(statement.say_expression);
            if (!name.empty()) {
                warn(kSayNoDbaseName, no_dbase_name_text(statement.say_expression, name) + " in " +
                     listed(procedure_names(procedures), "and") + "; --mend leaves the line out");
                return;
            }
            check_say_field(line, statement);
            callers_.check_say(statement, procedures, [&](const std::string& text) { warn(kCallerVariable, text); });
        }
        if (statement.has_get)
            callers_.check_get(statement, procedures, [&](const std::string& text) { warn(kCallerVariable, text); });
    }

    void warn_continued(const FormatLine& unit) {
        unsigned procedures = procedures_taking(unit) & (kEditdata | kDispscrn | kDispdat);
        std::string text = "the line ends in ;, so dBase reads the next line as the rest of its statement, "
                           "but the procedures take each line alone: ";
        if (procedures != 0) {
            std::vector<std::string> keeping = procedure_names(procedures);
            text += listed(keeping, "and") + (keeping.size() == 1 ? " keeps" : " keep") +
                    " this line with its ;, which takes in the line that follows it there, and ";
        }
        warn(kContinuedLine, text + "a line that goes on with the statement is written without its start "
                                    "wherever a procedure takes it, and cannot compile; use --mend, which "
                                    "joins the statement");
    }

    // DISPSCRN moves the first alias after its S onto the variable prefix: inside the
    // SAY expression that names a variable that ADDREC and EDIT have not filled yet.
    void check_say_field(std::string_view line, const FormatStatement& statement) {
        std::size_t stop = find_stop_letter(line, StopSet::kSayGetText);
        if (stop == kNoPosition || line[stop] != 'S') return;
        std::size_t alias = find_alias(line, stop, alias_);
        std::size_t expression = static_cast<std::size_t>(statement.say_expression.data() - line.data());
        if (alias == kNoPosition || alias < expression || alias >= expression + statement.say_expression.size())
            return;
        std::size_t name = alias + alias_.size();
        std::size_t end = name;
        while (end < line.size() && is_word_byte(line[end])) ++end;
        std::string reference = as_text(line.substr(alias, end - alias));
        std::string variable = written_variable(line.substr(name, end - name));
        bool alone = alias == expression && end == expression + statement.say_expression.size();
        std::string text = "DISPSCRN turns " + reference + " in the SAY " +
                           (alone ? std::string() : "expression " + shown(statement.say_expression) + " ") +
                           "into the memory variable " + variable;
        int field = names_.find_field(line.substr(name, end - name));
        if (field >= 0 && is_memo(names_.field(field)))
            text += ", which PUBLIC never creates for a memo field, so ADDREC and EDIT stop with \"Variable not "
                    "found\"";
        else
            text += std::string(", which holds nothing of the field yet where DISPSCRN runs: ADDREC shows the "
                                "screen before BLANK, and EDIT before REC2BUF, so ") +
                    (alone ? "the screen shows .F. or an earlier value in place of the field"
                           : "the expression meets .F. and ADDREC and EDIT stop with an error");
        warn(kSayFieldOnVariable, text + "; use --mend, which keeps the field");
    }

    // A capital inside a label is taken for the keyword.
    void check_quoted_stop(std::string_view line, std::size_t stop, std::size_t quote) {
        std::string label = quoted_text(line, quote);
        if (line[stop] == 'G') {
            warn(kCapitalInQuotedText, "the capital G in the quoted text " + label +
                 " is taken for the GET keyword: BLNKDISP and DISPDAT write a statement "
                 "that cannot compile");
            return;
        }
        std::size_t get = find_word(line, stop, is_get_word);
        if (get == kNoPosition) return;
        warn(kCapitalInQuotedText, "the capital S in the quoted text " + label +
             " is taken for the keyword: EDITDATA, BLNKDISP and DISPDAT do not take the GET "
             "that follows on the line, so " + as_text(field_token(line, get)) +
             " is never edited, blanked or shown");
    }

    // A GET written after a SAY on the same line: the line's statement is taken from its
    // first capital, the S, so the GET procedures pass the whole line over.
    void check_get_after_stop(std::string_view line, std::size_t stop) {
        std::size_t get = find_word(line, stop, is_get_word);
        if (get == kNoPosition) return;
        warn(kGetAfterSay, "the GET comes after the capital S of " + as_text(line.substr(stop, 3)) +
             " on the same line: EDITDATA, BLNKDISP and DISPDAT take a line only when its "
             "first capital S or G is the GET's, so " + as_text(field_token(line, get)) +
             " is never edited, blanked or shown (put the GET on a line of its own)");
    }

    // A line the GET procedures take: its field token as BLNKDISP reads it.
    void check_get(const FormatLine& unit) {
        std::string_view token = unit.token;
        std::string get = "GET " + as_text(token);
        if (token.empty()) {
            warn(kGetOfNoField, "the GET names no field: BLNKDISP blanks LEN() of nothing and the "
                 "procedures name no field");
            return;
        }
        std::string_view name = unit.token_name;
        if (!alias_at(token, 0, alias_)) {
            check_get_without_alias(unit, get);
            return;
        }
        check_variable(unit.text, token, name, get);

        if (unit.field >= 0) return;
        std::string text = get + ": " + (name.empty() ? std::string("no field name follows the alias")
                                                      : as_text(name) + " is no field of the table");
        text += " (the name must match a field exactly, case included";
        int loose = names_.find_field(name);
        if (loose >= 0) text += "; the field is " + as_text(field_name(names_.field(loose)));
        text += "): BLNKDISP falls back to LEN(" + as_text(token) +
                ") and the procedures may name a field that does not exist";
        warn(kGetOfNoField, text);
    }

    // BLNKDISP cuts the alias's length from every token: told with the token as written,
    // whatever is left of it.
    void check_get_without_alias(const FormatLine& unit, const std::string& get) {
        std::string_view token = unit.token;
        std::string_view rest = unit.token_name;
        std::string shown_token = as_text(token);
        std::string text = get + " does not begin with the alias " + as_text(alias_) +
                           ": EDITDATA leaves the GET on the database field, and BLNKDISP cuts " +
                           std::to_string(alias_.size()) +
                           " characters from a token that does not carry them: ";
        if (rest.empty())
            text += "nothing of " + shown_token + " is left, so it blanks LEN(" + shown_token + ")";
        else if (unit.field >= 0)
            text += "what is left of " + shown_token + ", " + as_text(rest) +
                    ", is taken for the field " + as_text(rest);
        else
            text += "what is left of " + shown_token + ", " + as_text(rest) +
                    ", is no field, so it blanks LEN(" + shown_token + ")";
        warn(kGetWithoutAlias, text);
    }

    // The memory variable EDITDATA's GET names, for a field found ignoring case as dBase
    // finds it.
    void check_variable(std::string_view line, std::string_view token, std::string_view name,
                        const std::string& get) {
        int found = names_.find_field(name);
        if (found < 0) return;
        const FieldDescriptor& field = names_.field(found);
        std::string variable = written_variable(name);
        if (is_memo(field)) {
            warn(kMemoGet, get + ": " + as_text(field_name(field)) + " is a memo field, and EDITDATA's GET names " +
                 variable + ", a memory variable that PUBLIC never creates, so the GET fails at run time");
            return;
        }
        if (!has_decimals(field)) return;
        std::size_t after_token = static_cast<std::size_t>(token.data() - line.data()) + token.size();
        if (find_word(line, after_token, is_picture_word) != kNoPosition) return;
        warn(kDecimalsWithoutPicture, decimals_lost(run_, get, field));
    }

    // The memory variable the textual rules write for a field named as written: the
    // variable prefix in place of the alias, the name as it stands.
    std::string written_variable(std::string_view name) const {
        return as_text(std::string(run_.settings.variable_prefix) + std::string(name));
    }

    const RunState& run_;
    const VariableNames& names_;
    WarningSink& sink_;
    std::string_view alias_;
    const std::string& file_;
    CallerVariables callers_;
    long line_number_ = 0;
    long told_long_ = 0;  // the line last told as too long
    int warnings_ = 0;
    bool continuing_ = false;  // the last line ended in `;`
};

// What --mend leaves undone in the format file, one statement at a time as the mend
// reads it.
class MendedFormatChecker {
public:
    MendedFormatChecker(const RunState& run, const VariableNames& names, const std::string& file, WarningSink& sink)
        : sink_(sink), names_(names), file_(file), callers_(run, names) {}

    int warnings() const { return warnings_; }

    void check(const FormatStatement& statement) {
        line_number_ = statement.line;
        if (statement.kind == StatementKind::kNotUnderstood) {
            std::string text = statement.text.empty() ? "the line is longer than " + std::to_string(kStatementMax) +
                                                            " characters"
                                                      : cut(statement.text) + " is no statement --mend reads";
            warn(kMendLineNotUsed, text + " (a macro, a clause outside the list, or one it cannot take apart): "
                                          "the four procedures leave it out and write \"* format file line " +
                                       std::to_string(statement.line) + " not used\" in its place");
            return;
        }
        if (statement.kind != StatementKind::kSayGet) return;
        std::string_view expression = statement.has_say && !statement.say_is_text ? statement.say_expression : "";
        std::string_view no_dbase_name = first_no_dbase_name(expression);
        if (!no_dbase_name.empty()) {
            warn(kSayNoDbaseName, no_dbase_name_text(expression, no_dbase_name) +
                                      ": the four procedures leave the line out and write \"* format file line " +
                                      std::to_string(statement.line) + " not used\" in its place");
            return;
        }
        VariableNames::Target target;
        if (statement.has_get) target = names_.get_target(statement.get_name);
        std::string get = "GET " + as_text(statement.get_name);
        if (statement.has_get && target.names == VariableNames::Names::kLeftOut) {
            std::string what = target.field >= 0 ? " names a field whose name is no dBase name"
                                                 : " is no field of the table and no dBase name";
            warn(kMendNameLeftOut, get + ": " + as_text(statement.get_name) + what +
                                       ": the four procedures leave the line out");
            return;
        }
        // EDITDATA writes the SAY of a statement with a GET again, and so do BLNKDISP
        // and DISPDAT where the GET's place is not known without it.
        unsigned with_get = statement.has_get ? kEditdata | kBlnkdisp | kDispdat : 0u;
        if (!expression.empty())
            callers_.check_say(statement, kDispscrn | with_get,
                               [&](const std::string& text) { warn(kCallerVariable, text); });
        if (!statement.has_get) return;
        callers_.check_get(statement, with_get, [&](const std::string& text) { warn(kCallerVariable, text); });
        if (target.names != VariableNames::Names::kField) return;
        const FieldDescriptor& field = names_.field(target.field);
        if (is_memo(field)) {
            warn(kMendMemoNotEdited, get + ": " + as_text(field_name(field)) +
                                         " is a memo field, and dBase III has no memory variable of memo "
                                         "type: EDITDATA leaves the GET out, so the field is not edited");
            return;
        }
        // Every other number gets its field's template.
        if (has_decimals(field) && field.decimals >= field.length)
            warn(kMendDecimalsLeft, get + ": " + as_text(field_name(field)) + " has " +
                                        std::to_string(unsigned{field.decimals}) + " decimals in a length of " +
                                        std::to_string(unsigned{field.length}) +
                                        ", which no template holds: EDITDATA leaves the GET as written");
    }

private:
    static constexpr std::size_t kStatementShown = 60;

    static std::string cut(std::string_view text) {
        if (text.size() <= kStatementShown) return "\"" + as_text(text) + "\"";
        return "\"" + as_text(text.substr(0, kStatementShown)) + "...\"";
    }

    void warn(CheckRule rule, const std::string& text) {
        ++warnings_;
        sink_.warning({file_, line_number_, rule, text});
    }

    WarningSink& sink_;
    const VariableNames& names_;
    const std::string& file_;
    CallerVariables callers_;
    long line_number_ = 0;
    int warnings_ = 0;
};

}  // namespace

int check_table(const RunState& run, const VariableNames& names, const CheckedFiles& files, WarningSink& sink) {
    const FieldTable& table = run.field_table;
    int warnings = 0;
    auto warn = [&](CheckRule rule, const std::string& text) {
        ++warnings;
        sink.warning({files.data_file, 0, rule, text});
    };

    if (!files.missing_memo_file.empty())
        warn(kMemoFileMissing, "the table has memo fields and no memo file " + files.missing_memo_file +
                                   " beside it, so dBase and Harbour refuse to open it");

    // The mend names every variable apart from the fields, from each other and from
    // ADDREC's and EDIT's own; what it cannot mend is a field that has no dBase name.
    if (run.settings.mend) {
        for (int i = 0; i < table.count; ++i) {
            const FieldDescriptor& field = table.fields[i];
            if (!names.left_out(i)) continue;
            std::string name = field_name(field).empty() ? "field " + std::to_string(i + 1)
                                                         : "field " + as_text(field_name(field));
            warn(kMendFieldLeftOut, name + ": the name is no dBase name, so --mend leaves the field out of "
                                           "every procedure (the procedure file lists it)");
        }
        return warnings;
    }

    if (run.settings.variable_prefix[0] == '\0')
        warn(kEmptyVariablePrefix, "the variable prefix is empty: the memory variables are the fields themselves, so "
             "BUF2REC copies every field onto itself and ADDREC changes the current record in "
             "place, even when the user answers A");

    for (int i = 0; i < table.count; ++i) {
        const FieldDescriptor& field = table.fields[i];
        std::string name = as_text(field_name(field));
        for (const TemplateVariable& variable : kTemplateVariables)
            if (same_ignoring_case(field_name(field), variable.name))
                warn(kTemplateVariableField, "field " + name + ": " + variable.used_by + " " + variable.name +
                     ", and dBase finds the field first, so EDIT edits the field and may "
                     "never leave its loop");
        const std::string& variable = names.variable(i);
        if (names.name_too_long(i))
            warn(kVariableNameTooLong, "field " + name + ": the variable name " + as_text(variable) +
                 " is longer than " + std::to_string(kNameLengthLimit) +
                 " characters (the procedure file lists it as an error)");
        if (is_memo(field)) continue;  // the statements name no memo field
        std::string hazard = name_hazard(names, i);
        if (!hazard.empty()) warn(kFieldNoDbaseName, hazard);
        for (int earlier = 0; earlier < i; ++earlier) {
            const FieldDescriptor& other = table.fields[earlier];
            if (is_memo(other)) continue;
            const std::string& other_variable = names.variable(earlier);
            if (name_key(variable) != name_key(other_variable)) continue;
            warn(kVariablesAlike, "fields " + as_text(field_name(other)) + " and " + name + ": the memory variables " +
                 as_text(other_variable) + " and " + as_text(variable) + " are the same in their first " +
                 std::to_string(kDbaseNameMax) +
                 " characters, and dBase III keeps only " + std::to_string(kDbaseNameMax) +
                 ", so they are one variable there");
            break;
        }
    }
    return warnings;
}

int check_format_file(const RunState& run, const VariableNames& names, std::FILE* format,
                      const CheckedFiles& files, WarningSink& sink) {
    const std::string& file = files.format_file;
    if (run.settings.mend) {
        MendedFormatChecker checker(run, names, file, sink);
        StatementReader reader(format);
        FormatStatement statement;
        while (reader.next(statement)) checker.check(statement);
        return checker.warnings();
    }
    FormatChecker checker(run, names, file, sink);
    FormatLineReader reader(format, run, names);
    FormatLine line;
    while (reader.next(line)) checker.check(line);
    return checker.warnings();
}

std::string warning_line(const CheckWarning& found) {
    if (found.text_alone) return escaped_text(found.text);
    std::string line = escaped_text(found.file);
    if (found.line > 0) line += ":" + std::to_string(found.line);
    line += ": ";
    for (char c : found.text) {
        auto byte = static_cast<unsigned char>(c);
        if (is_control_code(byte)) line += cp437_glyph(byte);
        else line += c;
    }
    return line;
}

CheckWarning format_file_missing_warning(const std::string& file, const char* message) {
    CheckWarning found;
    found.file = file;
    found.text = as_text(message);
    found.text_alone = true;
    return found;
}
