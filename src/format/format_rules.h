// The textual rules by which the format-file procedures take a piece of the file:
// its stop letters, the alias prefix, the field token and the field it names, and the
// clauses a SAY keeps. A FormatLine is one piece with all of it worked out once;
// the four procedures and the checks read the same FormatLines.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string_view>

#include "byte_blocks.h"
#include "dbf/dbf.h"
#include "format/format_reader.h"
#include "format/format_searches.h"
#include "format/variable_names.h"

constexpr std::size_t kNoPosition = std::string_view::npos;

// S and G (and the line feed) stop the scan of EDITDATA, BLNKDISP and DISPDAT;
// DISPSCRN stops at T too.
enum class StopSet { kSayGet, kSayGetText };

// Where the line's stop letter stands: the first capital of the set, or the line feed,
// wherever it is (inside a name or a quoted text too). kNoPosition when the text ends
// first.
std::size_t find_stop_letter(std::string_view line, StopSet set);

// Both stop letters of a line from one scan: the first of S, G and the line feed, and
// the first of those and T.
struct StopLetters {
    std::size_t say_get;
    std::size_t say_get_text;
};
StopLetters find_stop_letters(std::string_view line);

// True when the alias prefix begins at text[at], compared over its whole length with
// A to Z matched regardless of case and every other byte matched exactly.
bool alias_at(std::string_view text, std::size_t at, std::string_view alias);

// The alias prefix made ready to be compared sixteen bytes at a time: where it has a
// letter, a byte of the text and its own are compared with the case bit set in both.
class AliasPrefix {
public:
    explicit AliasPrefix(std::string_view alias);
    std::string_view text() const { return text_; }
    // alias_at, for this alias; `at` leaves room for the whole alias in the text.
    bool begins_at(std::string_view text, std::size_t at) const {
        std::size_t size = text_.size();
        if (size > kBlockBytes || at + size < kBlockBytes) return alias_at(text, at, text_);
        // The lanes that differ, of those the alias takes: its first ones, or its last.
        if (text.size() - at >= kBlockBytes)
            return (mark_bits((load_block(text.data() + at) | fold_) != wanted_) & ((1u << size) - 1)) == 0;
        std::size_t from = at + size - kBlockBytes;
        return mark_bits((load_block(text.data() + from) | fold_at_end_) != wanted_at_end_) >> (kBlockBytes - size) == 0;
    }
    // The same for a text that a block may be read past `at` in (a piece in the
    // reader's buffer): the alias's lanes of the block at `at`, whatever follows.
    bool begins_in_reader_at(std::string_view text, std::size_t at) const {
        if (text_.size() > kBlockBytes) return alias_at(text, at, text_);
        return (mark_bits((load_block(text.data() + at) | fold_) != wanted_) & lanes_) == 0;
    }
    // True when the whole alias fits in the text from `at` on.
    bool fits_at(std::string_view text, std::size_t at) const { return at <= text.size() && text.size() - at >= text_.size(); }
    // Where the alias's first byte may stand in this block.
    BlockMarks first_byte_marks(ByteBlock block) const { return (block | first_fold_) == first_wanted_; }

private:
    std::string_view text_;
    // A text's block with first_fold_ set in every lane equals first_wanted_ where the
    // alias's first byte may stand (its letter in either case).
    ByteBlock first_fold_ = {}, first_wanted_ = {};
    // The alias in a block's first lanes, and in its last ones, for a text that ends
    // less than a block after `at`.
    ByteBlock fold_ = {}, wanted_ = {};
    std::uint32_t lanes_ = 0;  // the bits of the alias's lanes
    ByteBlock fold_at_end_ = {}, wanted_at_end_ = {};
};

// The first position at or after `from` where the alias prefix begins, or kNoPosition.
std::size_t find_alias(std::string_view text, std::size_t from, const AliasPrefix& alias);
// The same for an alias looked for now and then (the checks'), made ready each time.
inline std::size_t find_alias(std::string_view text, std::size_t from, std::string_view alias) {
    return find_alias(text, from, AliasPrefix(alias));
}

// The line without the carriage returns and line feeds at its end.
inline std::string_view strip_line_end(std::string_view line) {
    std::size_t length = line.size();
    while (length > 0 && (line[length - 1] == '\r' || line[length - 1] == '\n')) --length;
    return line.substr(0, length);
}

// The line without its final line feed, if it has one.
inline std::string_view without_line_feed(std::string_view line) {
    if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
    return line;
}

// From the keyword at `keyword` (the G): over the non-blanks, over the blanks after
// them, then the run of non-blanks that follows. Only the space character is a blank.
std::string_view field_token(std::string_view line, std::size_t keyword);

// The field token without its first alias_length characters, whatever they are. Here,
// so that the line reader has it without a call.
inline std::string_view token_field_name(std::string_view token, std::size_t alias_length) {
    if (token.size() <= alias_length) return {};
    return token.substr(alias_length);
}

// What a SAY keeps of the text after a GET keyword: everything before the first blank
// of a run of blanks, outside quotes (' and "), that is followed by RANGE, VALID or
// WHEN in any case and then a blank or the end. Returns the length kept.
std::size_t say_clause_length(std::string_view text);

// How wide BLNKDISP blanks a field of this type: a date 8, a memo 5, a number its
// length; a logical 3 by the textual rules' template, and 1 under --mend, as wide as
// @ SAY shows it (T or F). F is a number to the mend only. kNoBlankWidth: none by
// type (the procedure blanks LEN() of the value instead).
constexpr int kNoBlankWidth = -1;
int blank_width(const FieldDescriptor& field, bool mend);

// One piece of the format file as the textual rules see it. Every view points into
// the reader's buffer and lives until the next piece.
struct FormatLine {
    long line = 0;           // the format file's line the piece belongs to, from 1
    bool continued = false;  // a second or later piece of a line longer than one read
    std::string_view piece;  // as read, its line feed included when it has one
    std::string_view text;   // the piece without the carriage returns and line feeds at its end
    // The stop letter of EDITDATA, BLNKDISP and DISPDAT (S or G), and of DISPSCRN (T,
    // S or G), in piece and text alike: kNoPosition when the line feed or the end
    // comes first.
    std::size_t stop = kNoPosition;
    std::size_t screen_stop = kNoPosition;
    // With a G for stop: the field token after it, the name BLNKDISP takes from it
    // (the token less the alias prefix's length), and the field of exactly that name
    // (-1 for none).
    std::string_view token;
    std::string_view token_name;
    int field = -1;
    // With a stop: where the alias prefix first begins at or after it, in the piece
    // without its line feed (kNoPosition for nowhere). With a G for stop: what a SAY
    // keeps of that text after the GET keyword (say_clause_length).
    std::size_t alias = kNoPosition;
    std::string_view say_clauses;

    char stop_letter() const { return stop == kNoPosition ? '\0' : piece[stop]; }
    char screen_stop_letter() const { return screen_stop == kNoPosition ? '\0' : piece[screen_stop]; }
};

// The format file from its first line to its end, one FormatLine a piece, each worked
// out by searches of whole blocks where the piece lies in the reader's buffer.
class FormatLineReader {
public:
    FormatLineReader(FormatSource file, const RunState& run, const VariableNames& names);
    FormatLineReader(const FormatLineReader&) = delete;
    FormatLineReader& operator=(const FormatLineReader&) = delete;

    // false at the end of the file.
    bool next(FormatLine& line);
    // Hands each piece to visit(const FormatLine&) until it returns false or the file
    // ends: the reading of a piece and what is done with it in one loop, without a
    // call between them.
    template <typename Visit>
    void for_each_piece(Visit visit) {
        FormatLine line;
        while (take_piece(line) && visit(line)) {
        }
    }

private:
    [[gnu::always_inline]] inline bool take_piece(FormatLine& line);
    // The rare rules, out of line.
    [[gnu::noinline]] static std::size_t stop_after_text(std::string_view text, std::size_t text_stop);
    [[gnu::noinline]] std::size_t alias_in(std::string_view unfed, std::size_t from) const;

    FormatReader pieces_;
    const VariableNames& names_;
    AliasPrefix alias_;
    long line_number_ = 0;
    bool line_ended_ = true;  // the last piece ended with its line feed
};

// The piece lies in the reader's buffer: each of its searches goes by whole blocks.
inline bool FormatLineReader::take_piece(FormatLine& line) {
    using namespace format_searches;
    std::string_view piece;
    AheadMarks found;
    for (;;) {
        std::string_view bytes = pieces_.ahead();
        found = search_ahead(bytes, [this](ByteBlock block) { return alias_.first_byte_marks(block); });
        FormatReader::Cut cut = pieces_.cut(found.line_feed, piece);
        if (cut == FormatReader::Cut::kPiece) break;
        if (cut == FormatReader::Cut::kEnd) return false;
    }
    bool starts_line = line_ended_;
    line_number_ += starts_line ? 1 : 0;
    line.line = line_number_;
    line.continued = !starts_line;
    line_ended_ = piece.back() == '\n';
    line.piece = piece;
    // The piece holds a line feed only as its last byte: the text is what comes before
    // it and the carriage returns before that.
    std::size_t text_end = piece.size() - (line_ended_ ? 1 : 0);
    while (text_end > 0 && piece[text_end - 1] == '\r') --text_end;
    line.text = piece.substr(0, text_end);
    // A piece cut short of its line feed holds none of the marks past its end; a stop
    // letter is no CR or LF, so one in the piece is in its text.
    std::size_t first = found.first < piece.size() ? found.first : kNoPosition;
    line.stop = line.screen_stop = first;
    auto clear_get = [&line] {
        line.token = {};
        line.token_name = {};
        line.field = -1;
        line.say_clauses = {};
    };
    if (first != kNoPosition && piece[first] == 'T') line.stop = stop_after_text(line.text, first);
    if (line.stop == kNoPosition) {
        line.alias = kNoPosition;
        clear_get();
        return true;
    }
    std::string_view unfed = piece.substr(0, piece.size() - (line_ended_ ? 1 : 0));
    // The search ahead found the first place the alias may begin from the first stop
    // letter on; from a T, or for an empty alias, it is looked for from the stop.
    if (line.stop != first || alias_.text().empty()) [[unlikely]]
        line.alias = alias_in(unfed, line.stop);
    else if (found.alias >= unfed.size()) line.alias = kNoPosition;
    else if (alias_.fits_at(unfed, found.alias)) line.alias = alias_.begins_in_reader_at(unfed, found.alias) ? found.alias : alias_in(unfed, found.alias + 1);
    else line.alias = kNoPosition;
    if (piece[line.stop] != 'G') {
        clear_get();
        return true;
    }
    line.token = token_from(line.text, line.stop, searched_in_reader(piece, in_block(blank_marks)));
    line.token_name = token_field_name(line.token, alias_.text().size());
    line.field = names_.find_exact(line.token_name);
    // Three characters from the G: the GET keyword that SAY replaces.
    constexpr std::size_t kGetLength = 3;
    if (unfed.size() - line.stop >= kGetLength) {
        std::string_view clauses = unfed.substr(line.stop + kGetLength);
        line.say_clauses = clauses.substr(0, clause_cut_in_reader(clauses));
    } else {
        line.say_clauses = {};
    }
    return true;
}
