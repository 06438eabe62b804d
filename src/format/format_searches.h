// The searches the textual rules are told over, each once for a text on its own and
// for a piece where it lies in the reader's buffer. Here, so that a loop over the
// pieces has them inline.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "byte_blocks.h"
#include "format/format_reader.h"
#include "format/format_text.h"

namespace format_searches {

constexpr std::size_t kNowhere = std::string_view::npos;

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
        word.folded |= std::uint64_t{static_cast<unsigned char>(capitals[i] | 0x20)} << word_byte_shift(i);
        word.covered |= std::uint64_t{0xFF} << word_byte_shift(i);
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
        return ((load_word(text.data() + at) | 0x2020202020202020u) & word.covered) == word.folded;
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

// The stop letters of either set; a line feed is no letter of the text.
constexpr auto say_get_text_marks = [](ByteBlock block) {
    return (block == byte_of('S')) | (block == byte_of('G')) | (block == byte_of('T'));
};

// Each rule is told once, over a search for the bytes it looks for: first(at, to)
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

// `first` finds blanks.
template <typename First>
[[gnu::always_inline]] inline std::string_view token_from(std::string_view line, std::size_t keyword, First first) {
    std::size_t start = first(keyword, line.size()) + 1;
    while (start < line.size() && line[start] == kBlank) ++start;
    if (start >= line.size()) return {};
    return line.substr(start, first(start, line.size()) - start);
}

// Where a clause whose run of blanks starts at `run` cuts the text: there, unless it is
// inside quotes (kNowhere), or at the text's end where a quote is never closed.
// The quoted texts before `unquoted` are passed over already; so are those before
// the `unquoted` it gives.
struct QuotedCut {
    std::size_t cut;
    std::size_t unquoted;
};
template <Where where>
QuotedCut cut_unless_quoted(std::string_view text, std::size_t run, std::size_t unquoted);

// A cut is only ever made before a blank that RANGE, VALID or WHEN follows: the search
// goes from one R, V or W to the next (`first` finds them), and only before one of
// those clauses are the quotes looked at, each quoted text passed over whole.
template <Where where, typename First>
[[gnu::always_inline]] inline std::size_t clause_cut(std::string_view text, First first) {
    std::size_t unquoted = 0;  // the quoted texts before this are passed over
    for (std::size_t at = first(1, text.size()); at < text.size(); at = first(at + 1, text.size())) {
        if (text[at - 1] != kBlank || !get_only_clause_at(text, at)) continue;
        std::size_t run = at - 1;  // the first blank of the run before the clause
        while (run > 0 && text[run - 1] == kBlank) --run;
        if (run < unquoted) continue;  // inside the quoted text passed over last
        QuotedCut quoted = cut_unless_quoted<where>(text, run, unquoted);
        if (quoted.cut != kNowhere) return quoted.cut;
        unquoted = quoted.unquoted;
    }
    return text.size();
}

// The clauses of a piece in the reader's buffer: an R, V or W that follows a blank, the
// byte before it read with it.
[[gnu::always_inline]] inline std::size_t clause_cut_in_reader(std::string_view clauses) {
    return clause_cut<Where::kInReader>(clauses, searched_in_reader(clauses, [](const char* at) {
                                            return (load_block(at - 1) == byte_of(kBlank)) &
                                                   clause_letter_marks(load_block(at));
                                        }));
}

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
[[gnu::always_inline]] inline AheadMarks search_ahead(std::string_view bytes, AliasMarks alias_marks) {
    const char* data = bytes.data();
    std::size_t size = bytes.size();
    AheadMarks found{size, kNowhere, kNowhere};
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

}  // namespace format_searches
