// The format file read as dBase reads it, for --mend: whole statements instead of
// pieces, keywords in any case and abbreviated, quoted texts never searched, `&&`
// comments cut, `;` continuing a statement on the next line, and the screen
// statements a format file may hold taken apart into their clauses.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

#include "format/format_reader.h"
#include "format/format_text.h"

// A line, and a statement with its continuations, is read whole up to this length;
// a longer one is not understood and is passed over in pieces, so memory stays bounded.
constexpr std::size_t kStatementMax = std::size_t{64} * 1024;

// The lines the readings below take, and every view of a statement StatementReader
// hands out, may be read this many bytes past their end (what those bytes hold counts
// for nothing), as the format reader's pieces may: so they are searched, and copied,
// in whole blocks.
constexpr std::size_t kStatementReadableAfter = FormatReader::kReadableAfter;

enum class StatementKind {
    kOther,          // not an @ statement (a comment, another command, a blank line)
    kNotUnderstood,  // an @ statement outside the closed list, a macro, an over-long line
    kScreen,         // @ r,c    @ r,c CLEAR    @ r,c [CLEAR] TO r2,c2 [DOUBLE | PANEL]
    kSayGet,         // @ r,c SAY e [PICTURE p] [GET ...]    @ r,c GET ...
};

// Every view points into the statement's text, which lives until the next read.
// StatementReader's views are readable kStatementReadableAfter bytes past their end.
struct FormatStatement {
    long line = 0;  // the number of its first line, from 1
    StatementKind kind = StatementKind::kOther;
    std::string_view text;  // as written: lines joined, comment and outer blanks cut
    std::string_view row;     // as written, blanks cut
    std::string_view column;

    bool has_say = false;
    std::string_view say_part;        // from the @ to the end of the SAY's PICTURE clause
    std::string_view say_expression;  // blanks cut
    bool say_is_text = false;         // the SAY expression is one quoted text
    std::string_view say_text;        // then: what it holds, without its quotes
    std::string_view say_picture;     // the SAY's PICTURE expression, or empty

    bool has_get = false;
    std::string_view get_name;     // the token after GET, whatever it spells
    std::string_view get_picture;  // the GET's PICTURE expression, or empty
    bool get_picture_is_text = false;  // that PICTURE is one quoted text
    // The values of its RANGE, VALID, WHEN, MESSAGE and ERROR clauses, which READ works
    // out: expressions as written, in the statement's order. Those from
    // read_clause_count on hold nothing of this statement.
    static constexpr std::size_t kReadClausesMax = 5;
    std::string_view read_clauses[kReadClausesMax];
    std::size_t read_clause_count = 0;
};

class StatementReader {
public:
    explicit StatementReader(FormatSource file) : pieces_(file) {}
    StatementReader(const StatementReader&) = delete;
    StatementReader& operator=(const StatementReader&) = delete;

    // The next statement; false at the end of the file.
    bool next(FormatStatement& statement);

private:
    // The next piece of the format file, counting the lines; false at the end.
    bool next_piece(std::string_view& piece);
    // The next line without its line end into line_view_: where it lies when it came
    // in one piece, else gathered in line_. false at the end of the file. too_long_
    // tells that the line was longer than kStatementMax (and is not kept).
    bool read_line();
    // The same for a line that does not come in one piece, from its first.
    void gather_line(std::string_view piece);
    // The statement of a line too long to keep, or of one continued on the next lines.
    void read_rest(FormatStatement& statement);

    FormatReader pieces_;
    std::string_view line_view_;
    std::string line_;
    std::string text_;
    bool too_long_ = false;
    long line_number_ = 0;
};

// Takes apart one statement as written (for tests and the checks; next() uses it).
void parse_statement(std::string_view text, FormatStatement& statement);

// A comment line: its first non-blank character `*`, its first word NOTE, or `&&`
// before anything else. It is one line, whatever it ends with.
bool is_comment_line(std::string_view line);

// What parse_line does, for the few plain shapes nearly every line has (comments, and
// SAY, GET and TO statements of numbers, names, quoted texts and whole-number RANGEs),
// in one pass: true with the very statement parse_line_in_full makes of the line, or
// false at the first thing it does not take, the statement keeping its line. The line
// is readable kStatementReadableAfter bytes past its end.
bool parse_plain_line(std::string_view line, FormatStatement& statement);
// parse_line's general way, for every line.
bool parse_line_in_full(std::string_view line, FormatStatement& statement);

// The line, without its line end, taken alone as the statement it is: a comment, or
// its text before an `&&` taken apart. false, the statement keeping its line, when a
// `;` at its end continues the statement on the next line. The line is readable
// kStatementReadableAfter bytes past its end.
inline bool parse_line(std::string_view line, FormatStatement& statement) {
    return parse_plain_line(line, statement) || parse_line_in_full(line, statement);
}

// A quoted PICTURE text split as dBase reads it: the function part ("@" and its
// letters, up to the blank after it) and the template. false when the picture is not
// one quoted text. Both views lie in the picture, empty ones where their part would
// stand, so a template can go in where there is none.
struct PictureParts {
    std::string_view function;  // "@Z", or empty
    std::string_view tmpl;      // "9999.99", or empty
    // A GET takes a template of blanks alone for none, as an empty one.
    bool template_blank = true;
};
bool split_picture(std::string_view picture, PictureParts& parts);
// The same for a PICTURE known to be one quoted text, from what its quotes hold.
void split_picture_text(std::string_view inside, PictureParts& parts);

// A quoted text alone ('...', "..." or [...]); its contents in `inside`.
bool is_single_quoted_text(std::string_view expression, std::string_view& inside);

