// What a format file's text is made of, as each of its readers sees it: blanks, the
// bytes that hold a word together, quoted texts, numbers and abbreviated keywords.
#pragma once

#include <cstddef>
#include <string_view>

#include "ascii.h"
#include "dbf/dbf.h"

// A blank between words: the space and the tab. The textual rules' field token is
// cut at the space alone (kBlank), as they always were.
constexpr char kBlank = ' ';
constexpr bool is_blank(char c) { return c == ' ' || c == '\t'; }

constexpr bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Digits alone.
constexpr bool is_number(std::string_view text) {
    if (text.empty()) return false;
    for (char c : text)
        if (!is_digit(c)) return false;
    return true;
}

// What a dBase name holds, and every byte outside ASCII: together they hold a word.
constexpr bool is_word_byte(char c) {
    return is_dbase_name_character(c) || static_cast<unsigned char>(c) >= 0x80;
}

// The quote that closes a dBase quoted text opened by c ('...', "..." or [...]), or 0
// when c opens none.
constexpr char closing_quote(char c) {
    return c == '\'' ? '\'' : c == '"' ? '"' : c == '[' ? ']' : 0;
}

// When text[at] opens a quoted text ('...', "..." or [...]): one past its closing
// quote, or the text's size when it is never closed. Otherwise `at` itself.
constexpr std::size_t past_quoted_text(std::string_view text, std::size_t at) {
    if (at >= text.size() || closing_quote(text[at]) == 0) return at;
    std::size_t end = text.find(closing_quote(text[at]), at + 1);
    return end == std::string_view::npos ? text.size() : end + 1;
}

// When text[at] opens a word between points (.T., .AND. and their kind): one past its
// closing point. Otherwise `at` itself.
constexpr std::size_t past_point_word(std::string_view text, std::size_t at) {
    if (at >= text.size() || text[at] != '.') return at;
    std::size_t end = at + 1;
    while (end < text.size() && is_ascii_letter(text[end])) ++end;
    return end > at + 1 && end < text.size() && text[end] == '.' ? end + 1 : at;
}

// dBase takes a keyword longer than four letters from its first four letters on.
constexpr std::size_t kAbbreviationMin = 4;

// The word is the keyword (in capitals) in any case, or an abbreviation of it that
// dBase takes.
constexpr bool is_keyword_abbreviation(std::string_view word, std::string_view keyword) {
    std::size_t shortest = keyword.size() < kAbbreviationMin ? keyword.size() : kAbbreviationMin;
    return word.size() >= shortest && word.size() <= keyword.size() &&
           same_ignoring_case(word, keyword.substr(0, word.size()));
}
