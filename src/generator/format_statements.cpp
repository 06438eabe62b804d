// The format file's statements for --mend: lines joined into statements, then each
// statement taken apart by the closed list of screen statements a format file holds.
#include "generator/format_statements.h"

#include "ascii.h"

namespace {

// Stands for failure in the position helpers below. It is the largest std::size_t, so a caller
// must test for it before adding 1, which would wrap to 0 and look like the start of the text.
constexpr std::size_t kNowhere = std::string_view::npos;

// A carriage return counts as a blank, so one that stays at a line's end is trimmed and does not
// stick to the last word.
bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

bool is_digit(unsigned char c) { return c >= '0' && c <= '9'; }


std::string_view trimmed(std::string_view text) {
    while (!text.empty() && is_blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && is_blank(text.back())) text.remove_suffix(1);
    return text;
}

bool all_blank(std::string_view text) { return trimmed(text).empty(); }

// '...', "..." and [...] are dBase's quoted texts.
char closing_quote(char c) {
    switch (c) {
    case '\'': return '\'';
    case '"': return '"';
    case '[': return ']';
    default: return 0;
    }
}

// One past the quote that closes the text opening at `at`, or kNowhere.
std::size_t past_quote(std::string_view text, std::size_t at) {
    std::size_t end = text.find(closing_quote(text[at]), at + 1);
    return end == kNowhere ? kNowhere : end + 1;
}

// kPanel has to stay last, because parse_get sizes its table of clauses already seen by it.
enum class Keyword {
    kNone, kSay, kGet, kTo, kClear, kPicture, kRange, kValid, kWhen, kColor, kError,
    kMessage, kFunction, kDouble, kPanel,
};

struct KeywordSpelling {
    Keyword keyword;
    std::string_view word;
};

constexpr KeywordSpelling kKeywords[] = {
    {Keyword::kSay, "SAY"},          {Keyword::kGet, "GET"},         {Keyword::kTo, "TO"},
    {Keyword::kClear, "CLEAR"},      {Keyword::kPicture, "PICTURE"}, {Keyword::kRange, "RANGE"},
    {Keyword::kValid, "VALID"},      {Keyword::kWhen, "WHEN"},       {Keyword::kColor, "COLOR"},
    {Keyword::kError, "ERROR"},      {Keyword::kMessage, "MESSAGE"}, {Keyword::kFunction, "FUNCTION"},
    {Keyword::kDouble, "DOUBLE"},    {Keyword::kPanel, "PANEL"},
};

// dBase takes a keyword longer than four letters from its first four on.
constexpr std::size_t kAbbreviationMin = 4;

// A short word such as SAY must be whole; a longer one may stop anywhere from its fourth letter.
// PICT and PICTU give kPicture, while PIC is too short, PICX differs and PICTURES is too long. No
// two spellings share their first four letters, so the table's order does not matter.
Keyword keyword_of(std::string_view word) {
    for (const KeywordSpelling& spelling : kKeywords) {
        std::size_t shortest = spelling.word.size() < kAbbreviationMin ? spelling.word.size()
                                                                        : kAbbreviationMin;
        if (word.size() < shortest || word.size() > spelling.word.size()) continue;
        if (same_ignoring_case(word, spelling.word.substr(0, word.size()))) return spelling.keyword;
    }
    return Keyword::kNone;
}

// These are the clauses that may follow a GET's name. Any other keyword found there makes
// parse_get refuse the statement.
bool is_clause(Keyword keyword) {
    switch (keyword) {
    case Keyword::kPicture:
    case Keyword::kRange:
    case Keyword::kValid:
    case Keyword::kWhen:
    case Keyword::kColor:
    case Keyword::kError:
    case Keyword::kMessage:
    case Keyword::kFunction: return true;
    default: return false;
    }
}

// The keyword's letters run from `start` up to, not including, `end`. For kNone both are the
// text's size, so callers can take `start` as the end of the preceding value without a special
// case.
struct Found {
    Keyword keyword;
    std::size_t start;
    std::size_t end;
};

// The first keyword at or after `from` outside quotes and parentheses, or kNone at the
// end. A word after "->" or before it is a name of an alias's, never a keyword.
Found next_keyword(std::string_view text, std::size_t from) {
    int depth = 0;
    std::size_t i = from;
    while (i < text.size()) {
        char c = text[i];
        if (closing_quote(c) != 0) {
            i = past_quote(text, i);
            // An unclosed quote hides whatever follows it, so no keyword is reported. The open
            // quote then falls into the value before it, which is_operand_sequence refuses.
            if (i == kNowhere) break;
            continue;
        }
        if (!is_word_byte(c)) {
            if (c == '(') ++depth;
            if (c == ')') --depth;
            ++i;
            continue;
        }
        std::size_t start = i;
        while (i < text.size() && is_word_byte(text[i])) ++i;
        // The test of `start` keeps the subtraction from wrapping at the front of the text. In
        // `GET->SAY` the first word is passed over for the arrow after it and the second for the
        // arrow before it.
        bool after_arrow = start >= 2 && text.substr(start - 2, 2) == "->";
        bool before_arrow = text.substr(i, 2) == "->";
        if (depth == 0 && !after_arrow && !before_arrow) {
            Keyword keyword = keyword_of(text.substr(start, i - start));
            if (keyword != Keyword::kNone) return {keyword, start, i};
        }
    }
    return {Keyword::kNone, text.size(), text.size()};
}

// The first `wanted` outside quotes and parentheses at or after `from`, or kNowhere.
std::size_t find_top_level(std::string_view text, std::size_t from, char wanted) {
    int depth = 0;
    for (std::size_t i = from; i < text.size(); ++i) {
        char c = text[i];
        if (closing_quote(c) != 0) {
            i = past_quote(text, i);
            if (i == kNowhere) return kNowhere;
            // The loop's own step adds the 1 back, so the byte right after the closing quote is
            // still looked at.
            --i;
            continue;
        }
        if (depth == 0 && c == wanted) return i;
        if (c == '(') ++depth;
        if (c == ')') --depth;
    }
    return kNowhere;
}

// One past the parenthesis that closes the one at `at`, or kNowhere.
std::size_t past_parenthesis(std::string_view text, std::size_t at) {
    int depth = 0;
    for (std::size_t i = at; i < text.size(); ++i) {
        char c = text[i];
        if (closing_quote(c) != 0) {
            i = past_quote(text, i);
            if (i == kNowhere) return kNowhere;
            --i;
            continue;
        }
        if (c == '(') ++depth;
        if (c == ')' && --depth == 0) return i + 1;
    }
    return kNowhere;
}

// Operands with operators between them, as far as can be told without knowing the
// names: quotes closed, parentheses paired, and never two operands side by side
// (`1 PICX 'a'`, `'it''s'`). Commas separate the arguments inside parentheses.
bool is_operand_sequence(std::string_view text, bool commas) {
    // This flag carries the whole check: an operand is refused while it is set, and an operator
    // clears it. A leading sign, as in `-5`, therefore passes, and in `1 PICX 'a'` PICX fails
    // because 1 has just set it.
    bool operand_last = false;
    bool any = false;
    std::size_t i = 0;
    auto operand = [&]() {
        bool fits = !operand_last;
        operand_last = true;
        any = true;
        return fits;
    };
    while (i < text.size()) {
        char c = text[i];
        auto byte = static_cast<unsigned char>(c);
        if (is_blank(c)) {
            ++i;
        } else if (closing_quote(c) != 0) {
            i = past_quote(text, i);
            if (i == kNowhere || !operand()) return false;
        } else if (c == '(') {
            // A group counts as one operand, and its inside is checked by the same rules with
            // commas allowed. The length leaves out both parentheses: for `(a)` at 0 `end` is 3
            // and one byte is checked.
            std::size_t end = past_parenthesis(text, i);
            if (end == kNowhere || !operand() ||
                !is_operand_sequence(text.substr(i + 1, end - i - 2), true))
                return false;
            i = end;
        } else if (c == ')') {
            // Paired parentheses are jumped over as a whole, so one met here has no opening
            // partner.
            return false;
        } else if (c == '.' && i + 1 < text.size() && is_ascii_letter(text[i + 1])) {
            // .T., .F., .Y., .N. are values; .AND., .OR., .NOT. operators.
            std::size_t end = i + 1;
            while (end < text.size() && is_ascii_letter(text[end])) ++end;
            if (end >= text.size() || text[end] != '.') return false;
            std::string_view word = text.substr(i + 1, end - i - 1);
            if (same_ignoring_case(word, "AND") || same_ignoring_case(word, "OR") || same_ignoring_case(word, "NOT")) operand_last = false;
            else if (!operand()) return false;
            i = end + 1;
        } else if (is_word_byte(c) || c == '.') {
            std::size_t end = i;
            // A number takes its dots along, so `1.5` is one operand. A name stops at a dot, so
            // `A.AND.B` falls into A, the operator and B.
            bool number = is_digit(byte) || c == '.';
            while (end < text.size() && (is_word_byte(text[end]) ||
                                         (number && text[end] == '.')))
                ++end;
            if (!operand()) return false;
            std::size_t after = end;
            while (after < text.size() && is_blank(text[after])) ++after;
            // Without this step the parentheses in `STR(X,5)` would count as a second operand
            // right after STR. A number gets no such step, so `1 (2)` is refused.
            if (!number && after < text.size() && text[after] == '(') {
                // A function's call: its arguments belong to it.
                std::size_t close = past_parenthesis(text, after);
                if (close == kNowhere || !is_operand_sequence(text.substr(after + 1, close - after - 2), true))
                    return false;
                end = close;
            }
            i = end;
        } else if (c == ',' && !commas) {
            return false;
        } else {
            operand_last = false;  // an operator, or the "->" between an alias and a name
            ++i;
        }
    }
    // Empty text passes only inside parentheses, which lets a call without arguments such as
    // `DATE()` through. At the top level at least one operand is needed.
    return any || commas;
}

// An expression dBase could read, as far as its text tells.
bool is_expression(std::string_view text) { return !text.empty() && is_operand_sequence(text, false); }

// Needs `from` no greater than `to`, or the length would wrap and take in the rest of the text.
// Callers with a comma as a bound first make sure that no keyword comes before it.
std::string_view between(std::string_view text, std::size_t from, std::size_t to) {
    return trimmed(text.substr(from, to - from));
}

// The statement from `at` on is a GET part: GET, its name, then any clauses of the
// closed list, each once. Fills the GET fields; false when it is none.
bool parse_get(std::string_view text, Found get, FormatStatement& statement) {
    std::size_t at = get.end;
    while (at < text.size() && is_blank(text[at])) ++at;
    std::size_t name_start = at;
    while (at < text.size() && !is_blank(text[at])) ++at;
    if (at == name_start) return false;
    // The name is whatever stands up to the next blank, so `M->NAME` is kept whole. It is not
    // checked here.
    statement.get_name = text.substr(name_start, at - name_start);
    bool seen[static_cast<int>(Keyword::kPanel) + 1] = {};
    for (;;) {
        Found clause = next_keyword(text, at);
        // Anything but blanks between the name and the first clause is a stray word and refuses
        // the statement. In later rounds `at` is already the start of the next keyword, so nothing
        // lies between.
        if (!all_blank(text.substr(at, clause.start - at))) return false;
        if (clause.keyword == Keyword::kNone) break;
        if (!is_clause(clause.keyword) || seen[static_cast<int>(clause.keyword)]) return false;
        seen[static_cast<int>(clause.keyword)] = true;
        // The value runs to the next keyword of whatever kind. If that is no clause, such as SAY,
        // the next round refuses it; a clause without a value is refused because an empty text is
        // no expression.
        Found after = next_keyword(text, clause.end);
        std::string_view value = between(text, clause.end, after.start);
        if (clause.keyword == Keyword::kRange) {
            // RANGE needs its own check, as is_expression refuses a comma at the top level. `RANGE
            // 1,10` is split into 1 and 10, and both bounds must be there.
            std::size_t comma = find_top_level(value, 0, ',');
            if (comma == kNowhere || !is_expression(between(value, 0, comma)) ||
                !is_expression(between(value, comma + 1, value.size())))
                return false;
        } else if (!is_expression(value)) {
            return false;
        }
        if (clause.keyword == Keyword::kPicture) statement.get_picture = value;
        at = after.start;
    }
    statement.has_get = true;
    return true;
}

// SAY expression [PICTURE p] and maybe a GET part.
bool parse_say(std::string_view text, Found say, FormatStatement& statement) {
    Found next = next_keyword(text, say.end);
    statement.say_expression = between(text, say.end, next.start);
    if (!is_expression(statement.say_expression)) return false;
    // Only a PICTURE directly after the SAY's expression is the SAY's own; one after the GET is
    // left to parse_get.
    if (next.keyword == Keyword::kPicture) {
        Found after = next_keyword(text, next.end);
        statement.say_picture = between(text, next.end, after.start);
        if (!is_expression(statement.say_picture)) return false;
        next = after;
    }
    // The text begins at the @, so this part holds the position, the SAY and its picture, and
    // stops before a GET.
    statement.say_part = trimmed(text.substr(0, next.start));
    statement.has_say = true;
    if (next.keyword == Keyword::kNone) return true;
    return next.keyword == Keyword::kGet && parse_get(text, next, statement);
}

// TO row2,col2 [DOUBLE | PANEL], and nothing after it.
bool parse_box(std::string_view text, Found to) {
    std::size_t comma = find_top_level(text, to.end, ',');
    // A keyword ahead of the comma means that the comma does not separate this box's two
    // coordinates.
    if (comma == kNowhere || next_keyword(text, to.end).start < comma) return false;
    Found next = next_keyword(text, comma + 1);
    if (!is_expression(between(text, to.end, comma)) || !is_expression(between(text, comma + 1, next.start)))
        return false;
    if (next.keyword == Keyword::kNone) return true;
    if (next.keyword != Keyword::kDouble && next.keyword != Keyword::kPanel) return false;
    return all_blank(text.substr(next.end));
}

bool parse_after_position(std::string_view text, Found first, FormatStatement& statement) {
    switch (first.keyword) {
    // A bare position is a whole statement; it ends up as kScreen.
    case Keyword::kNone: return true;
    case Keyword::kSay: return parse_say(text, first, statement);
    case Keyword::kGet: return parse_get(text, first, statement);
    case Keyword::kTo: return parse_box(text, first);
    case Keyword::kClear: {
        Found next = next_keyword(text, first.end);
        if (!all_blank(text.substr(first.end, next.start - first.end))) return false;
        if (next.keyword == Keyword::kNone) return true;
        return next.keyword == Keyword::kTo && parse_box(text, next);
    }
    default: return false;
    }
}

// A line's share of its statement: the text before an `&&` outside quotes, whether a
// `;` ends it (then cut off), whether a quote stays open, and whether it holds a macro.
struct LinePart {
    std::string_view text;
    bool continues = false;
    bool broken = false;  // an open quote or a macro: no statement dBase would read as such
};

// For `@ 1,2 SAY 'A&&B' ; && note` the quoted && is jumped over, the second one cuts the line, and
// the `;` left at the end is taken off with `continues` set. Cutting the comment first is what
// lets that `;` be seen.
LinePart line_part(std::string_view line) {
    LinePart part;
    std::size_t end = line.size();
    for (std::size_t i = 0; i < line.size(); ++i) {
        char c = line[i];
        if (closing_quote(c) != 0) {
            std::size_t past = past_quote(line, i);
            if (past == kNowhere) {
                part.broken = true;
                break;
            }
            i = past - 1;
            continue;
        }
        if (c != '&') continue;
        if (i + 1 < line.size() && line[i + 1] == '&') {
            end = i;
            break;
        }
        part.broken = true;  // a macro: what it stands for is known only at run time
    }
    part.text = trimmed(line.substr(0, end));
    if (!part.broken && !part.text.empty() && part.text.back() == ';') {
        part.continues = true;
        part.text = trimmed(part.text.substr(0, part.text.size() - 1));
    }
    return part;
}

// A comment line is one line, whatever it ends with.
bool is_comment(std::string_view line) {
    line = trimmed(line);
    if (line.empty()) return false;
    if (line[0] == '*' || line.substr(0, 2) == "&&") return true;
    std::size_t word = 0;
    while (word < line.size() && is_word_byte(line[word])) ++word;
    // The whole first word is compared, so a line that begins with NOTES is no comment.
    std::string_view first = line.substr(0, word);
    return same_ignoring_case(first, "NOTE");
}

bool starts_statement(std::string_view text) {
    text = trimmed(text);
    return !text.empty() && text[0] == '@';
}

}  // namespace

void parse_statement(std::string_view text, FormatStatement& statement) {
    long line = statement.line;
    statement = FormatStatement{};
    statement.line = line;
    statement.text = trimmed(text);
    text = statement.text;
    if (!starts_statement(text)) {
        statement.kind = StatementKind::kOther;
        return;
    }
    // Set before the checks, so that each early return below leaves the statement marked as not
    // understood.
    statement.kind = StatementKind::kNotUnderstood;
    // The search starts behind the @. In `@ 5,10 SAY 'Name' GET M->NAME` the comma and the SAY
    // bound the row 5 and the column 10, and the rest goes to parse_after_position.
    std::size_t comma = find_top_level(text, 1, ',');
    if (comma == kNowhere || next_keyword(text, 1).start < comma) return;
    Found first = next_keyword(text, comma + 1);
    std::string_view row = between(text, 1, comma);
    std::string_view column = between(text, comma + 1, first.start);
    if (!is_expression(row) || !is_expression(column)) return;
    if (!parse_after_position(text, first, statement)) {
        // The parse may have filled SAY or GET fields before it failed. They are all cleared, so
        // that nobody uses half a statement; only the line and the text are put back.
        statement = FormatStatement{};
        statement.line = line;
        statement.text = text;
        statement.kind = StatementKind::kNotUnderstood;
        return;
    }
    statement.row = row;
    statement.column = column;
    statement.kind = statement.has_say || statement.has_get ? StatementKind::kSayGet
                                                            : StatementKind::kScreen;
}

bool StatementReader::read_line() {
    line_.clear();
    too_long_ = false;
    std::string_view piece;
    bool any = false;
    while (pieces_.next(piece)) {
        any = true;
        bool ends = !piece.empty() && piece.back() == '\n';
        if (ends) piece.remove_suffix(1);
        // A long line may come in several pieces. Once the limit is passed the text is dropped,
        // but reading goes on to the line feed, so that the next call starts at a true line start.
        // A line of exactly kStatementMax bytes still fits.
        if (!too_long_ && line_.size() + piece.size() > kStatementMax) {
            too_long_ = true;
            line_.clear();
            line_.shrink_to_fit();
        }
        if (!too_long_) line_.append(piece);
        if (ends) break;
    }
    // Counts lines of the file, not pieces or statements, and a line that was too long counts too.
    if (any) ++line_number_;
    return any;
}

bool StatementReader::next(FormatStatement& statement) {
    if (!read_line()) return false;
    statement = FormatStatement{};
    // Taken before continuation lines are read, so a joined statement carries the number of its
    // first line.
    statement.line = line_number_;
    if (too_long_) {
        statement.kind = StatementKind::kNotUnderstood;
        return true;
    }
    if (is_comment(line_)) {
        text_ = line_;
        statement.text = trimmed(text_);
        return true;
    }
    LinePart part = line_part(line_);
    text_.assign(part.text);
    bool at_statement = starts_statement(part.text);
    bool broken = part.broken;
    // If the file ends after a `;`, the loop stops and the statement is judged by what was joined
    // so far. Continuation lines are not tested for being comments.
    while (part.continues && read_line()) {
        // The text of such a line is gone, so whether it continues cannot be told and joining ends
        // here.
        if (too_long_) {
            broken = true;
            break;
        }
        part = line_part(line_);
        broken = broken || part.broken;
        // The extra 1 is room for the blank put between two lines. The `continue` goes back to the
        // loop's test with the new part, so lines are read until one has no `;`.
        if (broken || text_.size() + 1 + part.text.size() > kStatementMax) {
            broken = true;
            continue;  // the rest of the statement is passed over, line by line
        }
        if (!text_.empty() && !part.text.empty()) text_ += ' ';
        text_.append(part.text);
    }
    if (broken) {
        // Whatever it was meant to be, no procedure can use it; only an @ statement
        // is missed.
        statement.kind = at_statement ? StatementKind::kNotUnderstood : StatementKind::kOther;
        statement.text = trimmed(text_);
        return true;
    }
    parse_statement(text_, statement);
    return true;
}

// `'@R 999-99'` gives the function `@R` and the template `999-99`; `'@!'` has no blank, so it is
// all function and the template stays empty. On false `parts` is left as it was.
bool split_picture(std::string_view picture, PictureParts& parts) {
    std::string_view inside;
    if (!is_single_quoted_text(picture, inside)) return false;
    parts = PictureParts{};
    if (!inside.empty() && inside[0] == '@') {
        std::size_t blank = inside.find(' ');
        parts.function = inside.substr(0, blank);
        if (blank != kNowhere) parts.tmpl = inside.substr(blank + 1);
    } else {
        parts.tmpl = inside;
    }
    return true;
}

// Stricter than is_word_byte: bytes from 0x80 up are refused, as is a digit or an underscore in
// front.
bool is_dbase_name(std::string_view name) {
    constexpr std::size_t kNameMax = 10;
    if (name.empty() || name.size() > kNameMax || !is_ascii_letter(name[0]))
        return false;
    for (char c : name) {
        auto byte = static_cast<unsigned char>(c);
        if (!is_ascii_letter(c) && !is_digit(byte) && c != '_') return false;
    }
    return true;
}

bool is_single_quoted_text(std::string_view expression, std::string_view& inside) {
    if (expression.size() < 2 || closing_quote(expression[0]) == 0) return false;
    // The quote that closes the first one must be the last byte. In `'A'+'B'` it ends at 3 of 7,
    // so that is an expression and not one text. An unclosed quote gives kNowhere, which never
    // equals the size.
    if (past_quote(expression, 0) != expression.size()) return false;
    inside = expression.substr(1, expression.size() - 2);
    return true;
}

// Bytes from 0x80 up belong to words, so a name that holds them is not cut into pieces, one of
// which might read as a keyword. The cast matters where char is signed.
bool is_word_byte(char c) {
    auto byte = static_cast<unsigned char>(c);
    return is_ascii_letter(c) || is_digit(byte) || c == '_' || byte >= 0x80;
}

// Returns `at` itself when no quote opens there, so a scanning caller must then step on by itself.
// An unclosed quote runs to the end of the text.
std::size_t past_quoted_text(std::string_view text, std::size_t at) {
    if (at >= text.size() || closing_quote(text[at]) == 0) return at;
    std::size_t past = past_quote(text, at);
    return past == kNowhere ? text.size() : past;
}

// Digits alone: a sign, a dot or a blank makes it false. The length has no limit, so a true result
// does not promise that the value fits an integer type.
bool is_number(std::string_view text) {
    if (text.empty()) return false;
    for (char c : text)
        if (!is_digit(static_cast<unsigned char>(c))) return false;
    return true;
}
