// The textual rules of the format-file procedures.
#include "format/format_rules.h"

#include <bit>
#include <cstdint>
#include <cstring>

#include "ascii.h"
#include "byte_blocks.h"
#include "format/format_text.h"

namespace {

// A clause's word in capitals, and the same bytes with the 0x20 bit set as eight bytes
// of text read at once would hold them: a byte is one of the word's letters in either
// case just where it equals it with that bit set.
struct ClauseWord {
    std::string_view capitals;
    std::uint64_t folded = 0;
    std::uint64_t covered = 0;  // the word's bytes of the eight
};

constexpr ClauseWord clause_word(std::string_view capitals) {
    ClauseWord word{capitals};
    for (std::size_t i = 0; i < capitals.size(); ++i) {
        std::size_t shift = 8 * (std::endian::native == std::endian::little ? i : sizeof(std::uint64_t) - 1 - i);
        word.folded |= std::uint64_t{static_cast<unsigned char>(capitals[i] | 0x20)} << shift;
        word.covered |= std::uint64_t{0xFF} << shift;
    }
    return word;
}

constexpr ClauseWord kRange = clause_word("RANGE");
constexpr ClauseWord kValid = clause_word("VALID");
constexpr ClauseWord kWhen = clause_word("WHEN");

// True when text at `at` holds `word` in any case, followed by a blank or the end.
[[gnu::always_inline]] inline bool clause_word_at(std::string_view text, std::size_t at, const ClauseWord& word) {
    std::size_t size = word.capitals.size();
    if (text.size() - at < size) return false;
    std::size_t after = at + size;
    if (after != text.size() && text[after] != kBlank) return false;
    if (text.size() - at >= sizeof(std::uint64_t)) {
        std::uint64_t bytes;
        std::memcpy(&bytes, text.data() + at, sizeof bytes);
        return ((bytes | 0x2020202020202020u) & word.covered) == word.folded;
    }
    for (std::size_t i = 0; i < size; ++i)
        if ((text[at + i] | 0x20) != (word.capitals[i] | 0x20)) return false;
    return true;
}

// RANGE, VALID or WHEN at text[at], in any case, followed by a blank or the end: a
// clause that only a GET takes.
[[gnu::always_inline]] inline bool get_only_clause_at(std::string_view text, std::size_t at) {
    switch (text[at] | 0x20) {
    case 'r': return clause_word_at(text, at, kRange);
    case 'v': return clause_word_at(text, at, kValid);
    case 'w': return clause_word_at(text, at, kWhen);
    default: return false;
    }
}

}  // namespace

std::size_t find_stop_letter(std::string_view line, StopSet set) {
    if (set == StopSet::kSayGetText) return find_stop_letters(line).say_get_text;
    return find_marked(line, 0, [](ByteBlock block) {
        return (block == byte_of('S')) | (block == byte_of('G')) | (block == byte_of('\n'));
    });
}

namespace {

// The stop letters of either set; a line feed is no letter of the text.
constexpr auto say_get_text_marks = [](ByteBlock block) {
    return (block == byte_of('S')) | (block == byte_of('G')) | (block == byte_of('T'));
};

// DISPSCRN's stop is the other procedures' unless it is a T, and then theirs lies
// beyond it.
StopLetters stops_from_first(std::string_view line, std::size_t first) {
    if (first == kNoPosition || line[first] != 'T') return {first, first};
    std::size_t after = find_stop_letter(line.substr(first + 1), StopSet::kSayGet);
    return {after == kNoPosition ? kNoPosition : first + 1 + after, first};
}

}  // namespace

// One scan serves both sets.
StopLetters find_stop_letters(std::string_view line) {
    return stops_from_first(line, find_marked(line, 0, [](ByteBlock block) {
                                return say_get_text_marks(block) | (block == byte_of('\n'));
                            }));
}

bool alias_at(std::string_view text, std::size_t at, std::string_view alias) {
    if (at > text.size() || text.size() - at < alias.size()) return false;
    return same_ignoring_case(text.substr(at, alias.size()), alias);
}

namespace {

// 0x20 in the lanes where the block holds a letter, 0 elsewhere.
ByteBlock case_bits(ByteBlock block) {
    ByteBlock lower = block | byte_of(0x20);
    return __builtin_convertvector((lower >= byte_of('a')) & (lower <= byte_of('z')), ByteBlock) & byte_of(0x20);
}

}  // namespace

AliasPrefix::AliasPrefix(std::string_view alias) : text_(alias) {
    if (alias.empty()) return;
    unsigned char fold = is_ascii_letter(alias[0]) ? 0x20 : 0;
    first_fold_ = ByteBlock{} | fold;
    first_wanted_ = ByteBlock{} | static_cast<unsigned char>(byte_of(alias[0]) | fold);
    if (alias.size() > kBlockBytes) return;  // compared byte by byte
    ByteBlock own = load_short_block(alias.data(), alias.size());
    fold_ = case_bits(own);
    wanted_ = own | fold_;
    char at_end[kBlockBytes] = {};
    std::memcpy(at_end + kBlockBytes - alias.size(), alias.data(), alias.size());
    own = load_block(at_end);
    fold_at_end_ = case_bits(own);
    wanted_at_end_ = own | fold_at_end_;
}

namespace {

// Each rule below is told once, over a search for the bytes it looks for: first(at, to)
// gives the first position in [at, to) that holds one (or may: the rule tests it), or
// `to`. A text on its own is searched as find_marked does; a piece in the reader's
// buffer by whole blocks, as far past its end as a block reaches.

template <typename Marks>
auto searched(std::string_view text, Marks marks) {
    return [text, marks](std::size_t at, std::size_t to) {
        std::size_t found = find_marked(text, at, marks);
        return found < to ? found : to;
    };
}

// `marks` tests the block at a byte of the piece.
static_assert(FormatReader::kReadableAfter >= kBlockBytes, "a piece's last block is read whole");
template <typename Marks>
auto searched_in_reader(std::string_view piece, Marks marks) {
    return [data = piece.data(), marks](std::size_t at, std::size_t to) {
        for (; at < to; at += kBlockBytes) {
            if (std::uint32_t bits = mark_bits(marks(data + at))) {
                std::size_t found = at + lowest_mark(bits);
                return found < to ? found : to;
            }
        }
        return to;
    };
}

constexpr auto in_block = [](auto marks) { return [marks](const char* at) { return marks(load_block(at)); }; };

// A search of the text on its own, or in the reader's buffer.
enum class Where { kOnItsOwn, kInReader };
template <Where where, typename Marks>
auto searched_where(std::string_view text, Marks marks) {
    if constexpr (where == Where::kInReader) return searched_in_reader(text, in_block(marks));
    else return searched(text, marks);
}

constexpr auto blank_marks = [](ByteBlock block) { return block == byte_of(kBlank); };

constexpr auto clause_letter_marks = [](ByteBlock block) {
    ByteBlock lower = block | byte_of(0x20);
    return (lower == byte_of('r')) | (lower == byte_of('v')) | (lower == byte_of('w'));
};

// Only where `first` finds the alias's first byte is the rest compared.
template <typename First>
std::size_t alias_from(std::string_view text, std::size_t from, const AliasPrefix& alias, First first) {
    std::size_t size = alias.text().size();
    if (from > text.size() || text.size() - from < size) return kNoPosition;
    if (size == 0) return from;
    std::size_t last = text.size() - size + 1;  // one past the last place it fits
    for (std::size_t at = first(from, last); at < last; at = first(at + 1, last))
        if (alias.begins_at(text, at)) return at;
    return kNoPosition;
};

// `first` finds blanks.
template <typename First>
std::string_view token_from(std::string_view line, std::size_t keyword, First first) {
    std::size_t start = first(keyword, line.size()) + 1;
    while (start < line.size() && line[start] == kBlank) ++start;
    if (start >= line.size()) return {};
    return line.substr(start, first(start, line.size()) - start);
}

// Where a clause whose run of blanks starts at `run` cuts the text: there, unless it is
// inside quotes (kNoPosition), or at the text's end where a quote is never closed.
// The quoted texts before `unquoted` are passed over already; so are those before
// the `unquoted` it gives.
struct QuotedCut {
    std::size_t cut;
    std::size_t unquoted;
};
template <Where where>
[[gnu::noinline]] QuotedCut cut_unless_quoted(std::string_view text, std::size_t run, std::size_t unquoted) {
    auto quotes = searched_where<where>(text, [](ByteBlock block) {
        return (block == byte_of('\'')) | (block == byte_of('"'));
    });
    for (;;) {
        std::size_t opened = quotes(unquoted, run + 1);
        if (opened > run) return {run, unquoted};
        char quote = text[opened];
        std::size_t closed = searched_where<where>(text, [quote](ByteBlock block) {
            return block == byte_of(quote);
        })(opened + 1, text.size());
        if (closed == text.size()) return {text.size(), unquoted};
        unquoted = closed + 1;
        if (closed > run) return {kNoPosition, unquoted};
    }
}

// A cut is only ever made before a blank that RANGE, VALID or WHEN follows: the search
// goes from one R, V or W to the next (`first` finds them), and only before one of
// those clauses are the quotes looked at, each quoted text passed over whole.
template <Where where, typename First>
std::size_t clause_cut(std::string_view text, First first) {
    std::size_t unquoted = 0;  // the quoted texts before this are passed over
    for (std::size_t at = first(1, text.size()); at < text.size(); at = first(at + 1, text.size())) {
        if (text[at - 1] != kBlank || !get_only_clause_at(text, at)) continue;
        std::size_t run = at - 1;  // the first blank of the run before the clause
        while (run > 0 && text[run - 1] == kBlank) --run;
        if (run < unquoted) continue;  // inside the quoted text passed over last
        QuotedCut quoted = cut_unless_quoted<where>(text, run, unquoted);
        if (quoted.cut != kNoPosition) return quoted.cut;
        unquoted = quoted.unquoted;
    }
    return text.size();
}

}  // namespace

std::size_t find_alias(std::string_view text, std::size_t from, const AliasPrefix& alias) {
    return alias_from(text, from, alias,
                      searched(text, [&](ByteBlock block) { return alias.first_byte_marks(block); }));
}

std::string_view field_token(std::string_view line, std::size_t keyword) {
    return token_from(line, keyword, searched(line, blank_marks));
}

std::size_t say_clause_length(std::string_view text) {
    return clause_cut<Where::kOnItsOwn>(text, searched(text, clause_letter_marks));
}

int blank_width(const FieldDescriptor& field, bool mend) {
    switch (field.type) {
    case 'D': return 8;
    case 'M': return 5;
    case 'L': return mend ? 1 : 3;
    case 'N': return field.length;
    case 'F': return mend ? field.length : kNoBlankWidth;
    default: return kNoBlankWidth;
    }
}

FormatLineReader::FormatLineReader(std::FILE* file, const RunState& run, const VariableNames& names)
    : pieces_(file), names_(names), alias_(run.alias_prefix) {}

namespace {

// What the search of the bytes a piece is cut from finds on the way to its line feed.
struct AheadMarks {
    std::size_t line_feed;  // the bytes' size for none
    std::size_t first;      // the first S, G or T before it
    std::size_t alias;      // from there, the first place the alias may begin at
};

// One search from the start to the line feed: each block is tested for the line feed
// and for what is looked for next, first an S, G or T, then the alias's first byte.
// Blocks are read whole, past the bytes' end into the reader's room.
template <typename AliasMarks>
AheadMarks search_ahead(std::string_view bytes, AliasMarks alias_marks) {
    const char* data = bytes.data();
    std::size_t size = bytes.size();
    AheadMarks found{size, kNoPosition, kNoPosition};
    auto line_feed_marks = [](ByteBlock block) { return block == byte_of('\n'); };
    // The first byte at or after `at` that `marks` or the line feed marks; true for a mark.
    auto reach = [&](std::size_t& at, auto marks) {
        for (;; at += kBlockBytes) {
            if (at >= size) return false;
            ByteBlock block = load_block(data + at);
            if (std::uint32_t bits = mark_bits(line_feed_marks(block) | marks(block))) {
                at += lowest_mark(bits);
                if (at >= size) return false;
                if (data[at] != '\n') return true;
                found.line_feed = at;
                return false;
            }
        }
    };
    std::size_t at = 0;
    if (!reach(at, say_get_text_marks)) return found;
    found.first = at;
    if (!reach(at, alias_marks)) return found;
    found.alias = at;
    ++at;
    reach(at, [](ByteBlock) { return BlockMarks{}; });
    return found;
}

}  // namespace

namespace {

// A line whose first stop letter is a T: DISPSCRN stops there, the others at the S or
// G after it, searched by whole blocks where the text lies in the reader's buffer.
[[gnu::noinline]] void take_stops_after_text(FormatLine& line, std::size_t text_stop) {
    std::size_t size = line.text.size();
    std::size_t after = searched_in_reader(line.text, in_block([](ByteBlock block) {
                            return (block == byte_of('S')) | (block == byte_of('G'));
                        }))(text_stop + 1, size);
    line.stop = after < size ? after : kNoPosition;
    line.screen_stop = text_stop;
}

// What only a line whose stop is a G has.
void clear_get(FormatLine& line) {
    line.token = {};
    line.token_name = {};
    line.field = -1;
    line.say_clauses = {};
}

}  // namespace

// Where the alias first begins at or after `from` in the piece without its line feed.
std::size_t FormatLineReader::alias_in(std::string_view unfed, std::size_t from) const {
    return alias_from(unfed, from, alias_,
                      searched_in_reader(unfed, in_block([this](ByteBlock block) { return alias_.first_byte_marks(block); })));
}

// The piece lies in the reader's buffer: each of its searches goes by whole blocks.
bool FormatLineReader::next(FormatLine& line) {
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
    if (first != kNoPosition && piece[first] == 'T') take_stops_after_text(line, first);
    if (line.stop == kNoPosition) {
        line.alias = kNoPosition;
        clear_get(line);
        return true;
    }
    std::string_view unfed = without_line_feed(piece);
    // The search ahead found the first place the alias may begin from the first stop
    // letter on; from a T, or for an empty alias, it is looked for from the stop.
    if (line.stop != first || alias_.text().empty()) line.alias = alias_in(unfed, line.stop);
    else if (found.alias >= unfed.size()) line.alias = kNoPosition;
    else if (alias_.fits_at(unfed, found.alias)) line.alias = alias_.begins_at(unfed, found.alias) ? found.alias : alias_in(unfed, found.alias + 1);
    else line.alias = kNoPosition;
    if (piece[line.stop] != 'G') {
        clear_get(line);
        return true;
    }
    line.token = token_from(line.text, line.stop, searched_in_reader(piece, in_block(blank_marks)));
    line.token_name = token_field_name(line.token, alias_.text().size());
    line.field = names_.find_exact(line.token_name);
    // Three characters from the G: the GET keyword that SAY replaces.
    constexpr std::size_t kGetLength = 3;
    if (unfed.size() - line.stop >= kGetLength) {
        std::string_view clauses = unfed.substr(line.stop + kGetLength);
        // An R, V or W that follows a blank, the byte before it read with it.
        line.say_clauses = clauses.substr(0, clause_cut<Where::kInReader>(clauses, searched_in_reader(clauses, [](const char* at) {
                                                            return (load_block(at - 1) == byte_of(kBlank)) &
                                                                   clause_letter_marks(load_block(at));
                                                        })));
    } else {
        line.say_clauses = {};
    }
    return true;
}
