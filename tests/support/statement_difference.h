// Two readings of one format-file line told apart field by field, each view by where it
// lies in the line as well as by what it holds: what the plain shapes' reading is held
// to against the general parser, in the format tests and a fuzz target. The read
// clauses count as far as read_clause_count goes: those past it hold nothing.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "format/format_statements.h"

// A line as the readings take it, readable kStatementReadableAfter bytes past its end.
// Those bytes hold quotes, blanks, `&`, `;` and keywords, so that a reading that took
// them for the line's would show it.
class PaddedLine {
public:
    explicit PaddedLine(std::string_view line) : bytes_(std::string(line) + kMisleading), size_(line.size()) {}
    std::string_view view() const { return {bytes_.data(), size_}; }

private:
    static constexpr char kMisleading[] = "' ]\"&;GET X ;'\t9,";
    static_assert(sizeof kMisleading - 1 >= kStatementReadableAfter);
    std::string bytes_;
    std::size_t size_;
};

// "" when the two are the same statement; else each field that differs.
inline std::string statement_difference(const FormatStatement& a, const FormatStatement& b) {
    std::string found;
    auto view = [&](const char* name, std::string_view x, std::string_view y) {
        if (x.data() == y.data() && x.size() == y.size()) return;
        found += std::string(name) + ": '" + std::string(x) + "' against '" + std::string(y) + "'; ";
    };
    auto fact = [&](const char* name, long x, long y) {
        if (x != y) found += std::string(name) + ": " + std::to_string(x) + " against " + std::to_string(y) + "; ";
    };
    fact("line", a.line, b.line);
    fact("kind", static_cast<long>(a.kind), static_cast<long>(b.kind));
    view("text", a.text, b.text);
    view("row", a.row, b.row);
    view("column", a.column, b.column);
    fact("has_say", a.has_say, b.has_say);
    view("say_part", a.say_part, b.say_part);
    view("say_expression", a.say_expression, b.say_expression);
    fact("say_is_text", a.say_is_text, b.say_is_text);
    view("say_text", a.say_text, b.say_text);
    view("say_picture", a.say_picture, b.say_picture);
    fact("has_get", a.has_get, b.has_get);
    view("get_name", a.get_name, b.get_name);
    view("get_picture", a.get_picture, b.get_picture);
    fact("get_picture_is_text", a.get_picture_is_text, b.get_picture_is_text);
    fact("read_clause_count", static_cast<long>(a.read_clause_count), static_cast<long>(b.read_clause_count));
    for (std::size_t i = 0; i < a.read_clause_count && i < b.read_clause_count; ++i)
        view("read_clause", a.read_clauses[i], b.read_clauses[i]);
    return found;
}

// A statement as the reading of an earlier line leaves it, every field set: read into,
// it tells a reading that sets each field from one that leaves a field as it was.
inline FormatStatement statement_left_over() {
    static const char kEarlier[] = "@ 9,9 SAY 'earlier' PICTURE 'X' GET EARLIER PICTURE 'X'";
    std::string_view earlier(kEarlier);
    FormatStatement statement;
    statement.line = 1;
    statement.kind = StatementKind::kNotUnderstood;
    statement.text = statement.row = statement.column = earlier;
    statement.has_say = statement.say_is_text = true;
    statement.say_part = statement.say_expression = statement.say_text = statement.say_picture = earlier;
    statement.has_get = statement.get_picture_is_text = true;
    statement.get_name = statement.get_picture = earlier;
    for (std::string_view& clause : statement.read_clauses) clause = earlier;
    statement.read_clause_count = FormatStatement::kReadClausesMax;
    return statement;
}
