// The format file's statements for --mend: lines joined into statements, then each
// statement taken apart by the closed list of screen statements a format file holds.
#include "format/format_statements.h"

#include <cstdint>
#include <cstring>
#include <iterator>

#include "ascii.h"
#include "byte_blocks.h"

namespace {

constexpr std::size_t kNowhere = std::string_view::npos;

// A carriage return left inside a line (from CR CR LF) parts words as a blank does.
constexpr bool is_separating(char c) { return is_blank(c) || c == '\r'; }


std::string_view trimmed(std::string_view text) {
    const char* begin = text.data();
    const char* end = begin + text.size();
    while (begin != end && is_separating(*begin)) ++begin;
    while (end != begin && is_separating(end[-1])) --end;
    return {begin, static_cast<std::size_t>(end - begin)};
}

bool all_blank(std::string_view text) { return trimmed(text).empty(); }

// One past the quote that closes the text opening at `at`, or kNowhere.
std::size_t past_quote(std::string_view text, std::size_t at) {
    const void* close = std::memchr(text.data() + at + 1, closing_quote(text[at]), text.size() - at - 1);
    return close == nullptr ? kNowhere : static_cast<std::size_t>(static_cast<const char*>(close) - text.data()) + 1;
}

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

// No two keywords begin with the same two letters, so those two letters lead straight
// to the one keyword a word can be: a table of 26 x 26, filled from kKeywords.
struct KeywordsByTwoLetters {
    static constexpr unsigned char kNoKeyword = 0xFF;
    unsigned char at[26][26] = {};  // the index in kKeywords, or kNoKeyword
    constexpr KeywordsByTwoLetters() {
        for (auto& row : at)
            for (unsigned char& entry : row) entry = kNoKeyword;
        for (std::size_t i = 0; i < std::size(kKeywords); ++i) {
            unsigned char& entry = at[kKeywords[i].word[0] - 'A'][kKeywords[i].word[1] - 'A'];
            if (entry != kNoKeyword) throw "two keywords begin with the same two letters";
            entry = static_cast<unsigned char>(i);
        }
    }
};
constexpr KeywordsByTwoLetters kKeywordsByTwoLetters;
constexpr std::size_t kLongestKeyword = 8;  // FUNCTION

// Four bytes as one number, a to z made capitals: each byte under 0x80 whose value lies
// from 'a' to 'z' loses its 0x20 bit; no byte carries into the next.
std::uint32_t capitals4(const char* p) {
    std::uint32_t word;
    std::memcpy(&word, p, sizeof word);
    constexpr std::uint32_t kOnes = 0x01010101u;
    constexpr std::uint32_t kHigh = 0x80808080u;
    std::uint32_t low = word & ~kHigh;
    std::uint32_t from_a = low + (0x80 - 'a') * kOnes;
    std::uint32_t past_z = low + (0x80 - 'z' - 1) * kOnes;
    return word ^ ((from_a & ~past_z & ~word & kHigh) >> 2);
}

std::uint32_t bytes4(const char* p) {
    std::uint32_t word;
    std::memcpy(&word, p, sizeof word);
    return word;
}

// A keyword as written, maybe with the blank after it, of up to eight bytes, as a
// template's argument, so that the number load_word makes of them is known when compiling.
template <std::size_t kSize>
struct Spelling {
    static constexpr std::size_t kLength = kSize - 1;
    static_assert(kLength <= sizeof(std::uint64_t));
    char bytes[kSize] = {};
    constexpr Spelling(const char (&text)[kSize]) {
        for (std::size_t i = 0; i < kSize; ++i) bytes[i] = text[i];
    }
    // As load_word loads them, 0 after them.
    constexpr std::uint64_t loaded() const {
        std::uint64_t word = 0;
        for (std::size_t i = 0; i < kLength; ++i) word |= std::uint64_t{static_cast<unsigned char>(bytes[i])} << word_byte_shift(i);
        return word;
    }
};

// The bits of the first `size` bytes of eight as load_word loads them.
constexpr std::uint64_t kept8(std::size_t size) {
    std::uint64_t word = 0;
    for (std::size_t i = 0; i < size; ++i) word |= std::uint64_t{0xFF} << word_byte_shift(i);
    return word;
}

// The first `c` from `from` on before `end`, or nullptr, in a text readable
// kStatementReadableAfter bytes past `end`: the first block inline, as most quoted
// texts close in it, the rest by the library's search.
static_assert(kStatementReadableAfter >= kBlockBytes, "a block from any byte of the text is read whole");
[[gnu::always_inline]] inline const char* find_byte(const char* from, const char* end, char c) {
    if (from >= end) return nullptr;
    if (std::uint32_t bits = mark_bits(load_block(from) == byte_of(c))) {
        const char* found = from + lowest_mark(bits);
        return found < end ? found : nullptr;
    }
    if (end - from <= static_cast<std::ptrdiff_t>(kBlockBytes)) return nullptr;
    return static_cast<const char*>(
        std::memchr(from + kBlockBytes, c, static_cast<std::size_t>(end - from) - kBlockBytes));
}

// The keyword, or an abbreviation of it, in any case. Its first two letters are the
// table's; the rest is compared four bytes at a time, by two moves that overlap.
Keyword keyword_of(std::string_view word) {
    std::size_t size = word.size();
    if (size < 2 || size > kLongestKeyword || !is_ascii_letter(word[0]) || !is_ascii_letter(word[1]))
        return Keyword::kNone;
    unsigned char index = kKeywordsByTwoLetters.at[ascii_upper(word[0]) - 'A'][ascii_upper(word[1]) - 'A'];
    if (index == KeywordsByTwoLetters::kNoKeyword) return Keyword::kNone;
    const KeywordSpelling& spelling = kKeywords[index];
    std::size_t shortest = spelling.word.size() < kAbbreviationMin ? spelling.word.size() : kAbbreviationMin;
    if (size < shortest || size > spelling.word.size()) return Keyword::kNone;
    const char* p = word.data();
    const char* q = spelling.word.data();
    bool same = size >= 4 ? capitals4(p) == bytes4(q) && capitals4(p + size - 4) == bytes4(q + size - 4)
                          : size == 2 || ascii_upper(p[2]) == q[2];
    return same ? spelling.keyword : Keyword::kNone;
}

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

// The clauses whose values READ works out as expressions; PICTURE, COLOR and FUNCTION
// hold patterns.
bool is_worked_out_by_read(Keyword keyword) {
    switch (keyword) {
    case Keyword::kRange:
    case Keyword::kValid:
    case Keyword::kWhen:
    case Keyword::kMessage:
    case Keyword::kError: return true;
    default: return false;
    }
}

struct Found {
    Keyword keyword;
    std::size_t start;
    std::size_t end;
};

// What each byte is to the scans, so that each looks at a byte once.
enum class ByteClass : unsigned char { kOther, kWord, kQuote, kOpen, kClose, kAmpersand };

struct ByteClasses {
    ByteClass of[256] = {};
    constexpr ByteClasses() {
        for (int c = 0; c < 256; ++c) {
            if (is_word_byte(static_cast<char>(c))) of[c] = ByteClass::kWord;
        }
        of[static_cast<unsigned char>('\'')] = ByteClass::kQuote;
        of[static_cast<unsigned char>('"')] = ByteClass::kQuote;
        of[static_cast<unsigned char>('[')] = ByteClass::kQuote;
        of[static_cast<unsigned char>('(')] = ByteClass::kOpen;
        of[static_cast<unsigned char>(')')] = ByteClass::kClose;
        of[static_cast<unsigned char>('&')] = ByteClass::kAmpersand;
    }
};
constexpr ByteClasses kByteClasses;

ByteClass class_of(char c) { return kByteClasses.of[static_cast<unsigned char>(c)]; }

// The first keyword at or after `from` outside quotes and parentheses, or kNone at the
// end. A word after "->" or before it is a name of an alias's, never a keyword.
Found next_keyword(std::string_view text, std::size_t from) {
    const Found none{Keyword::kNone, text.size(), text.size()};
    const char* const begin = text.data();
    const char* const end = begin + text.size();
    const char* at = begin + from;
    int depth = 0;
    while (at != end) {
        switch (class_of(*at)) {
        case ByteClass::kQuote: {
            std::size_t past = past_quote(text, static_cast<std::size_t>(at - begin));
            if (past == kNowhere) return none;
            at = begin + past;
            continue;
        }
        case ByteClass::kOpen: ++depth; ++at; continue;
        case ByteClass::kClose: --depth; ++at; continue;
        case ByteClass::kWord: break;
        default: ++at; continue;
        }
        const char* start = at;
        do ++at;
        while (at != end && class_of(*at) == ByteClass::kWord);
        std::size_t length = static_cast<std::size_t>(at - start);
        if (depth != 0) continue;
        // Most words are names and numbers, which the table turns away at once.
        Keyword keyword = keyword_of({start, length});
        if (keyword == Keyword::kNone) continue;
        bool after_arrow = start - begin >= 2 && start[-1] == '>' && start[-2] == '-';
        bool before_arrow = end - at >= 2 && at[0] == '-' && at[1] == '>';
        if (!after_arrow && !before_arrow)
            return {keyword, static_cast<std::size_t>(start - begin), static_cast<std::size_t>(at - begin)};
    }
    return none;
}

// The first `wanted` outside quotes and parentheses at or after `from`, or kNowhere.
std::size_t find_top_level(std::string_view text, std::size_t from, char wanted) {
    int depth = 0;
    for (std::size_t i = from; i < text.size(); ++i) {
        char c = text[i];
        if (closing_quote(c) != 0) {
            i = past_quote(text, i);
            if (i == kNowhere) return kNowhere;
            --i;
            continue;
        }
        if (depth == 0 && c == wanted) return i;
        if (c == '(') ++depth;
        if (c == ')') --depth;
    }
    return kNowhere;
}

// Operands with operators between them, as far as can be told without knowing the
// names: quotes closed, parentheses paired, and never two operands side by side
// (`1 PICX 'a'`, `'it''s'`). Commas separate the arguments inside parentheses.
// One pass with the depth counted: a parenthesis, a group's or a call's, starts a
// sequence of its own, and once closed is one operand of the sequence around it, so
// nothing of the outer sequence needs keeping while the inner one is read.
bool is_operand_sequence(std::string_view text) {
    std::size_t depth = 0;
    bool operand_last = false;
    bool any = false;
    std::size_t i = 0;
    auto operand = [&]() {
        bool fits = !operand_last;
        operand_last = true;
        any = true;
        return fits;
    };
    auto open = [&]() {
        ++depth;
        operand_last = false;
    };
    // A name or a number, a call's name with its `(`.
    auto word = [&](char c) {
        std::size_t end = i;
        bool number = is_digit(c) || c == '.';
        while (end < text.size() && (class_of(text[end]) == ByteClass::kWord || (number && text[end] == '.')))
            ++end;
        if (!operand()) return false;
        std::size_t after = end;
        while (after < text.size() && is_separating(text[after])) ++after;
        if (!number && after < text.size() && text[after] == '(') {
            // A function's call: its arguments belong to it.
            open();
            end = after + 1;
        }
        i = end;
        return true;
    };
    while (i < text.size()) {
        char c = text[i];
        // Words first: most bytes are theirs.
        if (class_of(c) == ByteClass::kWord) {
            if (!word(c)) return false;
        } else if (is_separating(c)) {
            ++i;
        } else if (closing_quote(c) != 0) {
            i = past_quote(text, i);
            if (i == kNowhere || !operand()) return false;
        } else if (c == '(') {
            if (!operand()) return false;
            open();
            ++i;
        } else if (c == ')') {
            if (depth == 0) return false;
            --depth;
            operand_last = true;
            ++i;
        } else if (c == '.' && i + 1 < text.size() && is_ascii_letter(text[i + 1])) {
            // .T., .F., .Y., .N. are values; .AND., .OR., .NOT. operators.
            std::size_t past = past_point_word(text, i);
            if (past == i) return false;
            std::string_view point_word = text.substr(i + 1, past - i - 2);
            if (same_ignoring_case(point_word, "AND") || same_ignoring_case(point_word, "OR") ||
                same_ignoring_case(point_word, "NOT"))
                operand_last = false;
            else if (!operand()) return false;
            i = past;
        } else if (c == '.') {
            if (!word(c)) return false;
        } else if (c == ',' && depth == 0) {
            return false;
        } else {
            operand_last = false;  // an operator, a comma, or the "->" between an alias and a name
            ++i;
        }
    }
    return depth == 0 && any;
}

// An expression dBase could read, as far as its text tells. A number or one quoted
// text, the most of them, is seen at once.
bool is_expression(std::string_view text) {
    if (is_number(text)) return true;
    if (text.empty()) return false;
    if (closing_quote(text[0]) != 0 && past_quote(text, 0) == text.size()) return true;
    return is_operand_sequence(text);
}

std::string_view between(std::string_view text, std::size_t from, std::size_t to) {
    return trimmed(text.substr(from, to - from));
}

// What a clause of a GET may hold: an expression, and for RANGE two, a comma between.
bool is_clause_value(Keyword clause, std::string_view value) {
    if (clause != Keyword::kRange) return is_expression(value);
    std::size_t comma = find_top_level(value, 0, ',');
    return comma != kNowhere && is_expression(between(value, 0, comma)) &&
           is_expression(between(value, comma + 1, value.size()));
}

// The statement from `at` on is a GET part: GET, its name, then any clauses of the
// closed list, each once. Fills the GET fields; false when it is none.
bool parse_get(std::string_view text, Found get, FormatStatement& statement) {
    std::size_t at = get.end;
    while (at < text.size() && is_separating(text[at])) ++at;
    std::size_t name_start = at;
    while (at < text.size() && !is_separating(text[at])) ++at;
    if (at == name_start) return false;
    statement.get_name = text.substr(name_start, at - name_start);
    bool seen[static_cast<int>(Keyword::kPanel) + 1] = {};
    Found clause = next_keyword(text, at);
    if (!all_blank(text.substr(at, clause.start - at))) return false;
    for (; clause.keyword != Keyword::kNone;) {
        if (!is_clause(clause.keyword) || seen[static_cast<int>(clause.keyword)]) return false;
        seen[static_cast<int>(clause.keyword)] = true;
        Found after = next_keyword(text, clause.end);
        std::string_view value = between(text, clause.end, after.start);
        if (!is_clause_value(clause.keyword, value)) return false;
        if (clause.keyword == Keyword::kPicture) {
            std::string_view inside;
            statement.get_picture = value;
            statement.get_picture_is_text = is_single_quoted_text(value, inside);
        }
        if (is_worked_out_by_read(clause.keyword))
            statement.read_clauses[statement.read_clause_count++] = value;  // each clause once
        clause = after;
    }
    statement.has_get = true;
    return true;
}

// SAY expression [PICTURE p] and maybe a GET part.
bool parse_say(std::string_view text, Found say, FormatStatement& statement) {
    Found next = next_keyword(text, say.end);
    statement.say_expression = between(text, say.end, next.start);
    statement.say_is_text = is_single_quoted_text(statement.say_expression, statement.say_text);
    if (!statement.say_is_text && !is_expression(statement.say_expression)) return false;
    if (next.keyword == Keyword::kPicture) {
        Found after = next_keyword(text, next.end);
        statement.say_picture = between(text, next.end, after.start);
        if (!is_expression(statement.say_picture)) return false;
        next = after;
    }
    statement.say_part = trimmed(text.substr(0, next.start));
    statement.has_say = true;
    if (next.keyword == Keyword::kNone) return true;
    return next.keyword == Keyword::kGet && parse_get(text, next, statement);
}

// TO row2,col2 [DOUBLE | PANEL], and nothing after it.
bool parse_box(std::string_view text, Found to) {
    std::size_t comma = find_top_level(text, to.end, ',');
    if (comma == kNowhere) return false;
    Found next = next_keyword(text, to.end);
    if (next.start < comma) return false;
    if (!is_expression(between(text, to.end, comma)) || !is_expression(between(text, comma + 1, next.start)))
        return false;
    if (next.keyword == Keyword::kNone) return true;
    if (next.keyword != Keyword::kDouble && next.keyword != Keyword::kPanel) return false;
    return all_blank(text.substr(next.end));
}

bool parse_after_position(std::string_view text, Found first, FormatStatement& statement) {
    switch (first.keyword) {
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

// `text` is the line with its outer blanks cut.
LinePart line_part(std::string_view line, std::string_view text) {
    LinePart part;
    // Most lines hold no & and end in no ;, and so are their statement as they stand;
    // a quote they leave open fails the statement when it is taken apart.
    if (std::memchr(line.data(), '&', line.size()) == nullptr && (text.empty() || text.back() != ';')) {
        part.text = text;
        return part;
    }
    std::size_t end = line.size();
    for (std::size_t i = 0; i < line.size(); ++i) {
        ByteClass kind = class_of(line[i]);
        if (kind == ByteClass::kQuote) {
            std::size_t past = past_quote(line, i);
            if (past == kNowhere) {
                part.broken = true;
                break;
            }
            i = past - 1;
            continue;
        }
        if (kind != ByteClass::kAmpersand) continue;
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

// A comment line is one line, whatever it ends with. `line` has its outer blanks cut.
bool is_comment(std::string_view line) {
    if (line.empty()) return false;
    if (line[0] == '*' || line.substr(0, 2) == "&&") return true;
    std::size_t word = 0;
    while (word < line.size() && is_word_byte(line[word])) ++word;
    std::string_view first = line.substr(0, word);
    return same_ignoring_case(first, "NOTE");
}

bool starts_statement(std::string_view text) {
    text = trimmed(text);
    return !text.empty() && text[0] == '@';
}

// The plain shapes that nearly every line of a format file has, taken apart in one pass
// from left to right: `@ r,c SAY 'text'`, `@ r,c GET name [PICTURE 'p'] [RANGE a,b]`,
// `@ r,c SAY alias->name`, `@ r,c TO r,c [DOUBLE]`, comments. Each step takes what it
// expects where the cursor stands, or says no, and the line goes to the general parser,
// where every rule stays. What a step takes (whole numbers, names, quoted texts,
// keywords between blanks) is what the general parser's keyword scan and expression
// checks find there too. The pass is one function over one cursor, which so stays in
// registers; only the rarer steps are calls.
// What each byte is to the plain shapes' pass, so that each step looks a byte up once.
enum PlainByte : unsigned char {
    kPlainBlank = 1,    // parts words, as a blank does
    kPlainDigit = 2,
    kPlainWord = 4,     // holds a word together
    kPlainLetter = 8,   // a to z in either case
    kPlainInNumber = 16,  // would make digits before it no whole number: a word byte or a point
};

struct PlainBytes {
    unsigned char of[256] = {};
    constexpr PlainBytes() {
        for (int c = 0; c < 256; ++c) {
            char byte = static_cast<char>(c);
            unsigned char bits = 0;
            if (is_separating(byte)) bits |= kPlainBlank;
            if (is_digit(byte)) bits |= kPlainDigit;
            if (is_word_byte(byte)) bits |= kPlainWord;
            if (is_ascii_letter(byte)) bits |= kPlainLetter;
            if (is_word_byte(byte) || byte == '.') bits |= kPlainInNumber;
            of[c] = bits;
        }
    }
};
constexpr PlainBytes kPlainBytes;

bool is_plain(const char* at, unsigned char kind) { return (kPlainBytes.of[static_cast<unsigned char>(*at)] & kind) != 0; }

// A word, a letter first, at `at`: one past it, or `at` itself when none stands there.
const char* past_letter_word(const char* at, const char* end) {
    if (at == end || !is_plain(at, kPlainLetter)) return at;
    ++at;
    while (at != end && is_plain(at, kPlainWord)) ++at;
    return at;
}

struct WordKeyword {
    Keyword keyword;
    const char* end;  // one past the word
};

// The keyword spelled by the word at `at` that a blank or the end follows, in any case
// or abbreviated, or kNone.
[[gnu::noinline]] WordKeyword keyword_word(const char* at, const char* end) {
    const char* past = past_letter_word(at, end);
    if (past == at || (past != end && !is_plain(past, kPlainBlank))) return {Keyword::kNone, past};
    return {keyword_of({at, static_cast<std::size_t>(past - at)}), past};
}

// Where the cursor stands: which keywords come there most, each told by one comparison
// when written in capitals before a blank (a box's border at the end of the line).
enum class PlainPlace { kAfterPosition, kAfterSay, kInGet, kAfterBox };

// The text it walks has its outer blanks cut, so a run of blanks in it ends before its
// end.
class PlainCursor {
public:
    PlainCursor(const char* at, const char* end) : at_(at), end_(end) {}
    const char* at() const { return at_; }
    bool at_end() const { return at_ == end_; }
    std::ptrdiff_t left() const { return end_ - at_; }
    void move_to(const char* at) { at_ = at; }

    // Blanks; true when there was one.
    [[gnu::always_inline]] bool blanks() {
        if (at_ == end_ || !is_plain(at_, kPlainBlank)) return false;
        const char* at = at_ + 1;
        while (is_plain(at, kPlainBlank)) ++at;
        at_ = at;
        return true;
    }
    [[gnu::always_inline]] bool take(char c) {
        if (at_ == end_ || *at_ != c) return false;
        ++at_;
        return true;
    }
    // Digits that are a whole word, found a block at a time.
    [[gnu::always_inline]] bool number(std::string_view& digits) {
        const char* from = at_;
        const char* at = at_;
        for (; at < end_; at += kBlockBytes) {
            ByteBlock offset = load_block(at) - byte_of('0');
            if (std::uint32_t others = ~mark_bits(offset < 10) & 0xFFFFu) {
                at += lowest_mark(others);
                break;
            }
        }
        if (at > end_) at = end_;
        at_ = at;
        digits = taken_from(from);
        return at != from && (at == end_ || !is_plain(at, kPlainInNumber));
    }
    // Blanks, then the end (kNone) or a keyword, a word that a blank or the end follows;
    // false for anything else.
    [[gnu::always_inline]] bool keyword_or_end(Keyword& keyword, PlainPlace place) {
        blanks();
        if (at_ == end_) {
            keyword = Keyword::kNone;
            return true;
        }
        switch (place) {
        case PlainPlace::kAfterPosition:
            if (spelled<"SAY ">()) return keyword = Keyword::kSay, true;
            if (spelled<"GET ">()) return keyword = Keyword::kGet, true;
            if (spelled<"TO ">()) return keyword = Keyword::kTo, true;
            // GET in any case: some files write their keywords in small letters.
            if (left() >= 4 && capitals4(at_) == bytes4("GET ")) return at_ += 3, keyword = Keyword::kGet, true;
            break;
        case PlainPlace::kAfterSay:
            if (spelled<"GET ">()) return keyword = Keyword::kGet, true;
            if (spelled<"PICTURE ">()) return keyword = Keyword::kPicture, true;
            break;
        case PlainPlace::kInGet:
            if (spelled<"PICTURE ">()) return keyword = Keyword::kPicture, true;
            if (spelled<"RANGE ">()) return keyword = Keyword::kRange, true;
            if (spelled<"VALID ">()) return keyword = Keyword::kValid, true;
            break;
        case PlainPlace::kAfterBox:
            if (spelled_last<"DOUBLE">()) return keyword = Keyword::kDouble, true;
            break;
        }
        WordKeyword found = keyword_word(at_, end_);
        at_ = found.end;
        keyword = found.keyword;
        return keyword != Keyword::kNone;
    }
    // One quoted text, with its quotes.
    [[gnu::always_inline]] bool quoted(std::string_view& text) {
        char close = at_ == end_ ? '\0' : closing_quote(*at_);
        if (close == '\0') return false;
        const char* found = find_byte(at_ + 1, end_, close);
        if (found == nullptr) return false;
        const char* from = at_;
        at_ = found + 1;
        text = taken_from(from);
        return true;
    }
    // A name, or an alias and a name joined by "->", each a word with a letter first,
    // that a blank or the end follows. A name alone must be no keyword; beside the
    // arrow a word never is one.
    bool name(std::string_view& name) {
        const char* from = at_;
        if (!letter_word()) return false;
        bool aliased = end_ - at_ >= 2 && at_[0] == '-' && at_[1] == '>';
        if (aliased) {
            at_ += 2;
            if (!letter_word()) return false;
        }
        name = taken_from(from);
        return at_blank_or_end() && (aliased || keyword_of(name) == Keyword::kNone);
    }
    // A GET's name: whatever stands up to a blank, but for a quote or an `&`, which the
    // line's own reading looks at. Found a block at a time, the text being readable
    // past its end: names are long enough for it to pay.
    bool get_name(std::string_view& name) {
        const char* from = at_;
        const char* at = from;
        for (; at < end_; at += kBlockBytes) {
            ByteBlock block = load_block(at);
            // From ' ' to '\'' (0x20-0x27: the blank, both quotes, `&` and `!#$%`, which
            // a name seldom holds: the line then goes to its own reading), the tab and
            // the carriage return (0x09 and 0x0D), and `[`.
            BlockMarks stops = ((block & 0xF8) == 0x20) | ((block & 0xFB) == 0x09) | (block == byte_of('['));
            if (std::uint32_t bits = mark_bits(stops)) {
                at += lowest_mark(bits);
                break;
            }
        }
        at_ = at < end_ ? at : end_;
        name = taken_from(from);
        return at_ != from && at_blank_or_end();
    }

private:
    // The cursor stands at this word and the blank after it: then past the word. The
    // eight bytes at the cursor are compared at once, those past the word and its
    // blank left out.
    template <Spelling kWordAndBlank>
    [[gnu::always_inline]] bool spelled() {
        constexpr std::size_t kLength = decltype(kWordAndBlank)::kLength;
        if (end_ - at_ < static_cast<std::ptrdiff_t>(kLength) || !spelled_here<kWordAndBlank>()) return false;
        at_ += kLength - 1;
        return true;
    }
    // The same for the word that ends the text.
    template <Spelling kWord>
    [[gnu::always_inline]] bool spelled_last() {
        constexpr std::size_t kLength = decltype(kWord)::kLength;
        if (end_ - at_ != static_cast<std::ptrdiff_t>(kLength) || !spelled_here<kWord>()) return false;
        at_ = end_;
        return true;
    }
    template <Spelling kWord>
    [[gnu::always_inline]] bool spelled_here() const {
        static_assert(kStatementReadableAfter >= sizeof(std::uint64_t));
        constexpr std::uint64_t kLoaded = kWord.loaded();
        constexpr std::uint64_t kKept = kept8(decltype(kWord)::kLength);
        return ((load_word(at_) ^ kLoaded) & kKept) == 0;
    }
    bool letter_word() {
        const char* past = past_letter_word(at_, end_);
        if (past == at_) return false;
        at_ = past;
        return true;
    }
    bool at_blank_or_end() const { return at_ == end_ || is_plain(at_, kPlainBlank); }
    std::string_view taken_from(const char* from) const { return {from, static_cast<std::size_t>(at_ - from)}; }

    const char* at_;
    const char* end_;
};

// A clause's value found as parse_get finds it, and checked the same way, where the one
// pass does not take it where it stands.
struct FoundValue {
    bool fits = false;
    std::string_view value;
    bool quoted_text = false;  // the value is one quoted text
    Keyword after = Keyword::kNone;  // the keyword after it, or kNone at the end
    const char* end = nullptr;       // one past that keyword
};

// The bytes an expression holds between its operands that neither scan gives a meaning
// of its own.
constexpr bool is_plain_operator(char c) {
    switch (c) {
    case '+': case '-': case '*': case '/': case '^': case '%': case '<': case '>': case '=': case '#':
    case '$': case '!': return true;
    default: return false;
    }
}

// What each byte is to plain_expression, so that one look-up tells each step.
enum class ValueByte : unsigned char { kOther, kBlank, kOperator, kWord, kDigit, kQuote, kOpen, kClose, kPoint, kComma };

struct ValueBytes {
    ValueByte of[256] = {};
    constexpr ValueBytes() {
        for (int c = 0; c < 256; ++c) {
            char byte = static_cast<char>(c);
            ValueByte kind = ValueByte::kOther;
            if (is_separating(byte)) kind = ValueByte::kBlank;
            else if (is_plain_operator(byte)) kind = ValueByte::kOperator;
            else if (is_digit(byte)) kind = ValueByte::kDigit;
            else if (is_word_byte(byte)) kind = ValueByte::kWord;
            else if (closing_quote(byte) != 0) kind = ValueByte::kQuote;
            of[c] = kind;
        }
        of[static_cast<unsigned char>('(')] = ValueByte::kOpen;
        of[static_cast<unsigned char>(')')] = ValueByte::kClose;
        of[static_cast<unsigned char>('.')] = ValueByte::kPoint;
        of[static_cast<unsigned char>(',')] = ValueByte::kComma;
    }
};
constexpr ValueBytes kValueBytes;

// The letters between two points are .AND., .OR. or .NOT., in any case: operators, and
// no keyword's spelling either. `letters` is readable four bytes on.
bool is_logical_operator(const char* letters, std::size_t size) {
    if (size == 3) {
        std::uint32_t word = capitals4(letters);
        return word == bytes4("AND.") || word == bytes4("NOT.");
    }
    return size == 2 && ascii_upper(letters[0]) == 'O' && ascii_upper(letters[1]) == 'R';
}

// A value of the kinds READ's clauses mostly hold (`.NOT. EMPTY(x)`, `x > 0`,
// `x $ 'AB'`): names, calls, whole numbers, quoted texts, point words and operators,
// read in one pass that finds both where the value ends, as next_keyword does, and that
// it is an expression, as is_operand_sequence tells. false at anything else, which the
// two scans then read.
bool plain_expression(std::string_view text, const char* from, FoundValue& found) {
    const char* const begin = text.data();
    const char* const end = begin + text.size();
    const char* at = from;
    const char* value_end = end;
    std::size_t depth = 0;
    bool operand_last = false;
    bool any = false;
    auto operand = [&]() {
        bool fits = !operand_last;
        operand_last = true;
        any = true;
        return fits;
    };
    while (at != end) {
        ValueByte kind = kValueBytes.of[static_cast<unsigned char>(*at)];
        if (kind == ValueByte::kBlank) {
            ++at;
        } else if (kind == ValueByte::kWord || kind == ValueByte::kDigit) {
            const char* word = at;
            bool number = kind == ValueByte::kDigit;
            while (at != end && is_plain(at, kPlainWord)) ++at;
            if (number) {
                if (at != end && *at == '.') return false;  // a number with a point, which the scans read apart
            } else if (depth == 0) {
                bool after_arrow = word - begin >= 2 && word[-1] == '>' && word[-2] == '-';
                bool before_arrow = end - at >= 2 && at[0] == '-' && at[1] == '>';
                Keyword keyword = after_arrow || before_arrow
                                      ? Keyword::kNone
                                      : keyword_of({word, static_cast<std::size_t>(at - word)});
                if (keyword != Keyword::kNone) {  // which ends the value
                    value_end = word;
                    found.after = keyword;
                    break;
                }
            }
            if (!operand()) return false;
            const char* past = at;
            while (past != end && is_plain(past, kPlainBlank)) ++past;
            if (!number && past != end && *past == '(') {  // a function's call
                ++depth;
                operand_last = false;
                at = past + 1;
            }
        } else if (kind == ValueByte::kOperator) {
            operand_last = false;
            ++at;
        } else if (kind == ValueByte::kQuote) {
            const char* close = find_byte(at + 1, end, closing_quote(*at));
            if (close == nullptr || !operand()) return false;
            // An `&` even in a quoted text leaves the line to its own reading.
            if (std::memchr(at + 1, '&', static_cast<std::size_t>(close - at - 1)) != nullptr) return false;
            at = close + 1;
        } else if (kind == ValueByte::kOpen) {
            if (!operand()) return false;
            ++depth;
            operand_last = false;
            ++at;
        } else if (kind == ValueByte::kClose) {
            if (depth == 0) return false;
            --depth;
            operand_last = true;
            ++at;
        } else if (kind == ValueByte::kPoint) {
            const char* letters = at + 1;
            const char* past = letters;
            while (past != end && is_ascii_letter(*past)) ++past;
            if (past == letters || past == end || *past != '.') return false;
            std::size_t size = static_cast<std::size_t>(past - letters);
            if (is_logical_operator(letters, size)) {
                operand_last = false;
            } else {
                if (keyword_of({letters, size}) != Keyword::kNone) return false;  // a keyword to next_keyword
                if (!operand()) return false;
            }
            at = past + 1;
        } else if (kind == ValueByte::kComma && depth > 0) {
            operand_last = false;
            ++at;
        } else {
            return false;
        }
    }
    if (depth != 0 || !any) return false;
    while (is_plain(value_end - 1, kPlainBlank)) --value_end;
    found.value = {from, static_cast<std::size_t>(value_end - from)};
    std::string_view inside;
    found.quoted_text = closing_quote(*from) != 0 && is_single_quoted_text(found.value, inside);
    found.end = at;
    found.fits = true;
    return true;
}

FoundValue value_in_full(std::string_view text, const char* from, Keyword clause) {
    FoundValue found;
    if (clause != Keyword::kRange && plain_expression(text, from, found)) return found;
    found = FoundValue{};
    std::size_t start = static_cast<std::size_t>(from - text.data());
    Found next = next_keyword(text, start);
    if (std::memchr(from, '&', next.start - start) != nullptr) return found;  // a macro: the line's own reading
    found.value = between(text, start, next.start);
    if (!is_clause_value(clause, found.value)) return found;
    if (clause != Keyword::kRange) {
        std::string_view inside;
        found.quoted_text = is_single_quoted_text(found.value, inside);
    }
    found.fits = true;
    found.after = next.keyword;
    found.end = text.data() + next.end;
    return found;
}

// What a GET keeps of a clause's value: a PICTURE's, and those READ works out.
[[gnu::always_inline]] inline void keep_clause(FormatStatement& statement, Keyword clause, std::string_view value,
                                               bool quoted_text) {
    if (clause == Keyword::kPicture) {
        statement.get_picture = value;
        statement.get_picture_is_text = quoted_text;
    }
    if (is_worked_out_by_read(clause)) statement.read_clauses[statement.read_clause_count++] = value;
}

// Where a clause's value found in full ends: one past the keyword after it (nullptr
// when the value does not fit), and that keyword.
struct ClauseEnd {
    const char* end;
    Keyword after;
};

// The clause's value found in full and kept. Its own call, handing back no more than
// two registers hold, so that the one pass keeps nothing of it in its frame.
[[gnu::noinline]] ClauseEnd clause_in_full(std::string_view text, const char* from, Keyword clause,
                                           FormatStatement& statement) {
    FoundValue found = value_in_full(text, from, clause);
    if (!found.fits) return {nullptr, Keyword::kNone};
    keep_clause(statement, clause, found.value, found.quoted_text);
    return {found.end, found.after};
}

// A GET's clauses, after its name: each value a quoted text or a RANGE of two whole
// numbers taken where it stands, any other found in full.
[[gnu::always_inline]] inline bool plain_get(PlainCursor& at, std::string_view text, FormatStatement& statement) {
    if (!at.blanks() || !at.get_name(statement.get_name)) return false;
    statement.get_picture = {};
    statement.get_picture_is_text = false;
    statement.read_clause_count = 0;
    unsigned seen = 0;  // a bit for each clause's keyword
    Keyword clause;
    if (!at.keyword_or_end(clause, PlainPlace::kInGet)) return false;
    while (clause != Keyword::kNone) {
        unsigned bit = 1u << static_cast<unsigned>(clause);
        if (!is_clause(clause) || (seen & bit) != 0) return false;
        seen |= bit;
        if (!at.blanks()) return false;
        const char* from = at.at();
        bool taken = false;
        if (clause == Keyword::kRange) {
            std::string_view low, high;
            taken = at.number(low) && (at.blanks(), at.take(',')) && (at.blanks(), at.number(high));
        } else {
            std::string_view quoted;
            taken = at.quoted(quoted);
        }
        const char* value_end = at.at();
        Keyword after;
        if (taken && at.keyword_or_end(after, PlainPlace::kInGet)) {
            keep_clause(statement, clause, {from, static_cast<std::size_t>(value_end - from)},
                        clause != Keyword::kRange);
        } else {
            ClauseEnd found = clause_in_full(text, from, clause, statement);
            if (found.end == nullptr) return false;
            after = found.after;
            at.move_to(found.end);
        }
        clause = after;
    }
    statement.has_get = true;
    return true;
}

// A SAY's expression, a quoted text or a name, and its PICTURE of one quoted text; the
// keyword after them in `next`.
[[gnu::always_inline]] inline bool plain_say(PlainCursor& at, std::string_view text, FormatStatement& statement,
                                             Keyword& next) {
    std::string_view expression;
    if (!at.blanks()) return false;
    bool quoted = at.quoted(expression);
    if (!quoted && !at.name(expression)) return false;
    statement.say_expression = expression;
    statement.say_is_text = quoted;
    statement.say_text = quoted ? std::string_view(expression.data() + 1, expression.size() - 2) : std::string_view();
    statement.say_picture = {};
    const char* part_end = at.at();
    if (!at.keyword_or_end(next, PlainPlace::kAfterSay)) return false;
    if (next == Keyword::kPicture) {
        if (!at.blanks() || !at.quoted(statement.say_picture)) return false;
        part_end = at.at();
        if (!at.keyword_or_end(next, PlainPlace::kAfterSay)) return false;
    }
    statement.say_part = {text.data(), static_cast<std::size_t>(part_end - text.data())};
    statement.has_say = true;
    return true;
}

// r2,c2 [DOUBLE | PANEL] after TO, and nothing after it.
[[gnu::always_inline]] inline bool plain_box(PlainCursor& at) {
    std::string_view row, column;
    if (!at.blanks() || !at.number(row)) return false;
    at.blanks();
    if (!at.take(',')) return false;
    at.blanks();
    if (!at.number(column)) return false;
    Keyword border;
    if (!at.keyword_or_end(border, PlainPlace::kAfterBox)) return false;
    return border == Keyword::kNone || ((border == Keyword::kDouble || border == Keyword::kPanel) && at.at_end());
}

// What follows TO or CLEAR at `at`: the rest of a screen statement.
[[gnu::noinline]] bool plain_screen(Keyword first, const char* from, const char* end) {
    PlainCursor at(from, end);
    if (first == Keyword::kTo) return plain_box(at);
    Keyword next;
    return at.keyword_or_end(next, PlainPlace::kInGet) &&
           (next == Keyword::kNone || (next == Keyword::kTo && plain_box(at)));
}

// The row and column after the `@`. As nearly every line writes them, " r,c " with
// numbers of one or two digits, they are told byte by byte where they stand, all of
// those bytes known to be there; any other way goes through the cursor's steps.
[[gnu::always_inline]] inline bool plain_position(PlainCursor& at, std::string_view& row, std::string_view& column) {
    const char* p = at.at();
    constexpr std::ptrdiff_t kLongest = 7;  // " 12,34 "
    if (at.left() >= kLongest && p[0] == ' ' && is_digit(p[1])) {
        std::size_t row_size = is_digit(p[2]) ? 2 : 1;
        const char* comma = p + 1 + row_size;
        if (*comma == ',' && is_digit(comma[1])) {
            std::size_t column_size = is_digit(comma[2]) ? 2 : 1;
            const char* past = comma + 1 + column_size;
            if (*past == ' ') {
                row = {p + 1, row_size};
                column = {comma + 1, column_size};
                at.move_to(past);
                return true;
            }
        }
    }
    at.blanks();
    if (!at.number(row)) return false;
    at.blanks();
    if (!at.take(',')) return false;
    at.blanks();
    return at.number(column);
}

// The fields of a SAY part, for a statement that has none.
void no_say(FormatStatement& statement) {
    statement.has_say = false;
    statement.say_part = {};
    statement.say_expression = {};
    statement.say_is_text = false;
    statement.say_text = {};
    statement.say_picture = {};
}

// The same for a GET part.
void no_get(FormatStatement& statement) {
    statement.has_get = false;
    statement.get_name = {};
    statement.get_picture = {};
    statement.get_picture_is_text = false;
    statement.read_clause_count = 0;
}

// A statement of no kind, a comment or a blank line: each field by itself, as the
// shapes clear theirs.
void start_afresh(FormatStatement& statement, std::string_view text) {
    statement.kind = StatementKind::kOther;
    statement.text = text;
    statement.row = {};
    statement.column = {};
    no_say(statement);
    no_get(statement);
}

}  // namespace

// Each field the shape does not set is cleared by itself, rather than the whole
// statement first.
bool parse_plain_line(std::string_view line, FormatStatement& statement) {
    const char* begin = line.data();
    const char* end = begin + line.size();
    while (begin != end && is_plain(begin, kPlainBlank)) ++begin;
    while (end != begin && is_plain(end - 1, kPlainBlank)) --end;
    std::string_view text(begin, static_cast<std::size_t>(end - begin));
    if (text.empty() || text[0] == '*') {
        start_afresh(statement, text);
        return true;
    }
    if (text[0] != '@' || text.back() == ';') return false;
    PlainCursor at(begin + 1, end);
    std::string_view row, column;
    if (!plain_position(at, row, column)) return false;
    Keyword word;
    if (!at.keyword_or_end(word, PlainPlace::kAfterPosition)) return false;
    statement.text = text;
    statement.row = row;
    statement.column = column;
    if (word == Keyword::kSay) {
        if (!plain_say(at, text, statement, word)) return false;
        if (word == Keyword::kNone) {
            no_get(statement);
            statement.kind = StatementKind::kSayGet;
            return true;
        }
        if (word != Keyword::kGet) return false;
    } else if (word == Keyword::kGet) {
        no_say(statement);
    } else {
        if (word != Keyword::kNone && !((word == Keyword::kTo || word == Keyword::kClear) &&
                                        plain_screen(word, at.at(), end)))
            return false;
        no_say(statement);
        no_get(statement);
        statement.kind = StatementKind::kScreen;
        return true;
    }
    if (!plain_get(at, text, statement)) return false;
    statement.kind = StatementKind::kSayGet;
    return true;
}

void parse_statement(std::string_view text, FormatStatement& statement) {
    long line = statement.line;
    statement = FormatStatement{};
    statement.line = line;
    statement.text = trimmed(text);
    text = statement.text;
    if (text.empty() || text[0] != '@') {
        statement.kind = StatementKind::kOther;
        return;
    }
    statement.kind = StatementKind::kNotUnderstood;
    std::size_t comma = find_top_level(text, 1, ',');
    if (comma == kNowhere) return;
    // The first keyword from the @ on is the one after the column, unless it comes
    // before the comma, inside the row.
    Found first = next_keyword(text, 1);
    if (first.start < comma) return;
    std::string_view row = between(text, 1, comma);
    std::string_view column = between(text, comma + 1, first.start);
    if (!is_expression(row) || !is_expression(column)) return;
    if (!parse_after_position(text, first, statement)) {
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

namespace {

// The first line feed in the bytes ahead in the reader, or their size: searched by whole
// blocks inline, as far past their end as a block reaches.
static_assert(FormatReader::kReadableAfter >= kBlockBytes, "the last block ahead is read whole");
std::size_t line_feed_in(std::string_view bytes) {
    for (std::size_t at = 0; at < bytes.size(); at += kBlockBytes) {
        if (std::uint32_t bits = mark_bits(load_block(bytes.data() + at) == byte_of('\n'))) {
            std::size_t found = at + lowest_mark(bits);
            return found < bytes.size() ? found : bytes.size();
        }
    }
    return bytes.size();
}

// The text as a view readable kStatementReadableAfter bytes past its end: those bytes
// are put after it.
std::string_view with_bytes_after(std::string& text) {
    std::size_t size = text.size();
    text.append(kStatementReadableAfter, '\0');
    return {text.data(), size};
}

}  // namespace

// Here, before its callers, so that they have it without a call.
inline bool StatementReader::next_piece(std::string_view& piece) {
    for (;;) {
        FormatReader::Cut cut = pieces_.cut(line_feed_in(pieces_.ahead()), piece);
        if (cut == FormatReader::Cut::kPiece) break;
        if (cut == FormatReader::Cut::kEnd) return false;
    }
    ++line_number_;
    return true;
}

inline bool StatementReader::read_line() {
    std::string_view piece;
    if (!next_piece(piece)) return false;
    // Nearly every line comes in one piece, and is taken where it lies.
    if (!piece.empty() && piece.back() == '\n') {
        too_long_ = false;
        line_view_ = {piece.data(), piece.size() - 1};
        return true;
    }
    gather_line(piece);
    return true;
}

void StatementReader::gather_line(std::string_view piece) {
    too_long_ = false;
    line_.clear();
    for (;;) {
        bool ends = !piece.empty() && piece.back() == '\n';
        if (ends) piece.remove_suffix(1);
        if (!too_long_ && line_.size() + piece.size() > kStatementMax) {
            too_long_ = true;
            line_.clear();
            line_.shrink_to_fit();
        }
        if (!too_long_) line_.append(piece);
        if (ends || !pieces_.next(piece)) break;
    }
    line_view_ = with_bytes_after(line_);
}

// read_line's way, with a line of one piece taken apart where it lies, kept by the
// reader only when read_rest needs it.
bool StatementReader::next(FormatStatement& statement) {
    std::string_view piece;
    if (!next_piece(piece)) return false;
    // Each way out starts the statement afresh but for its line.
    statement.line = line_number_;
    if (!piece.empty() && piece.back() == '\n') {
        std::string_view line(piece.data(), piece.size() - 1);
        if (parse_line(line, statement)) return true;
        too_long_ = false;
        line_view_ = line;
    } else {
        gather_line(piece);
        if (!too_long_ && parse_line(line_view_, statement)) return true;
    }
    read_rest(statement);
    return true;
}

void StatementReader::read_rest(FormatStatement& statement) {
    if (too_long_) {
        statement = FormatStatement{};
        statement.line = line_number_;
        statement.kind = StatementKind::kNotUnderstood;
        return;
    }
    LinePart part = line_part(line_view_, trimmed(line_view_));
    text_.assign(part.text);
    bool at_statement = starts_statement(part.text);
    bool broken = part.broken;
    while (part.continues && read_line()) {
        if (too_long_) {
            broken = true;
            break;
        }
        part = line_part(line_view_, trimmed(line_view_));
        broken = broken || part.broken;
        if (broken || text_.size() + 1 + part.text.size() > kStatementMax) {
            broken = true;
            continue;  // the rest of the statement is passed over, line by line
        }
        if (!text_.empty() && !part.text.empty()) text_ += ' ';
        text_.append(part.text);
    }
    std::string_view text = with_bytes_after(text_);
    if (broken) {
        // Whatever it was meant to be, no procedure can use it; only an @ statement
        // is missed.
        long line = statement.line;
        statement = FormatStatement{};
        statement.line = line;
        statement.kind = at_statement ? StatementKind::kNotUnderstood : StatementKind::kOther;
        statement.text = trimmed(text);
        return;
    }
    parse_statement(text, statement);
}

bool is_comment_line(std::string_view line) { return is_comment(trimmed(line)); }

bool parse_line_in_full(std::string_view line, FormatStatement& statement) {
    std::string_view text = trimmed(line);
    bool comment = is_comment(text);
    LinePart part;
    if (!comment) {
        part = line_part(line, text);
        if (part.continues) return false;
        if (!part.broken) {
            parse_statement(part.text, statement);
            return true;
        }
    }
    long number = statement.line;
    statement = FormatStatement{};
    statement.line = number;
    statement.text = comment ? text : part.text;
    if (!comment && starts_statement(part.text)) statement.kind = StatementKind::kNotUnderstood;
    return true;
}

bool split_picture(std::string_view picture, PictureParts& parts) {
    std::string_view inside;
    if (!is_single_quoted_text(picture, inside)) return false;
    split_picture_text(inside, parts);
    return true;
}

void split_picture_text(std::string_view inside, PictureParts& parts) {
    std::size_t function_end = 0;
    std::size_t template_start = 0;
    if (!inside.empty() && inside[0] == '@') {
        // "@" and a letter or two: the blank after them looked for byte by byte.
        std::size_t blank = 1;
        while (blank < inside.size() && inside[blank] != ' ') ++blank;
        function_end = blank;
        template_start = blank < inside.size() ? blank + 1 : blank;
    }
    parts.function = inside.substr(0, function_end);
    parts.tmpl = inside.substr(template_start);
    parts.template_blank = all_blank(parts.tmpl);
}

bool is_single_quoted_text(std::string_view expression, std::string_view& inside) {
    if (expression.size() < 2 || closing_quote(expression[0]) == 0) return false;
    if (past_quote(expression, 0) != expression.size()) return false;
    inside = expression.substr(1, expression.size() - 2);
    return true;
}

