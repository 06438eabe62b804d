// The textual rules by which the format-file procedures pick a line and take it apart:
// the stop letter, the alias prefix, the field token, the clauses a SAY keeps, and the
// field table looked up by name. Pure functions over views, shared with the checks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "dbf/dbf.h"

constexpr std::size_t kNoPosition = std::string_view::npos;

// S and G (and the line feed) stop the scan of EDITDATA, BLNKDISP and DISPDAT;
// DISPSCRN stops at T too.
enum class StopSet { kSayGet, kSayGetText };

// Where the line's stop letter stands: the first capital of the set, or the line feed,
// wherever it is (inside a name or a quoted text too). kNoPosition when the text ends
// first.
std::size_t find_stop_letter(std::string_view line, StopSet set);

// True when the alias prefix begins at text[at], compared over its whole length with
// A to Z matched regardless of case and every other byte matched exactly.
bool alias_at(std::string_view text, std::size_t at, std::string_view alias);

// The first position at or after `from` where the alias prefix begins, or kNoPosition.
std::size_t find_alias(std::string_view text, std::size_t from, std::string_view alias);

// The line without the carriage returns and line feeds at its end.
std::string_view strip_line_end(std::string_view line);

// The line without its final line feed, if it has one.
std::string_view without_line_feed(std::string_view line);

// From the keyword at `keyword` (the G): over the non-blanks, over the blanks after
// them, then the run of non-blanks that follows. Only the space character is a blank.
std::string_view field_token(std::string_view line, std::size_t keyword);

// The field token without its first alias_length characters, whatever they are.
std::string_view token_field_name(std::string_view token, std::size_t alias_length);

// What a SAY keeps of the text after a GET keyword: everything before the first blank
// of a run of blanks, outside quotes (' and "), that is followed by RANGE, VALID or
// WHEN in any case and then a blank or the end. Returns the length kept.
std::size_t say_clause_length(std::string_view text);

// The field table looked up by exact name (case counts); a name held by several
// fields finds the first of them, as a search in table order would.
class FieldIndex {
public:
    explicit FieldIndex(const FieldTable& table);
    FieldIndex(const FieldIndex&) = delete;
    FieldIndex& operator=(const FieldIndex&) = delete;

    // The index in the table of the field of that name, or -1.
    int find(std::string_view name) const;

private:
    static constexpr std::size_t kSlots = 2 * std::size_t{kMaxFields};  // a power of two, half full at most
    static constexpr std::int16_t kEmpty = -1;

    static std::size_t hash(std::string_view name);

    const FieldTable& table_;
    std::int16_t slots_[kSlots];
};
