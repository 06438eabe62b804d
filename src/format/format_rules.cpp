// The textual rules of the format-file procedures.
#include "format/format_rules.h"

#include <bit>
#include <cstdint>
#include <cstring>

#include "ascii.h"
#include "byte_blocks.h"
#include "format/format_text.h"

using namespace format_searches;

std::size_t find_stop_letter(std::string_view line, StopSet set) {
    if (set == StopSet::kSayGetText) return find_stop_letters(line).say_get_text;
    return find_marked(line, 0, [](ByteBlock block) {
        return (block == byte_of('S')) | (block == byte_of('G')) | (block == byte_of('\n'));
    });
}

namespace {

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
    lanes_ = (std::uint32_t{1} << alias.size()) - 1;
    char at_end[kBlockBytes] = {};
    std::memcpy(at_end + kBlockBytes - alias.size(), alias.data(), alias.size());
    own = load_block(at_end);
    fold_at_end_ = case_bits(own);
    wanted_at_end_ = own | fold_at_end_;
}

namespace {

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

}  // namespace

// Out of line: only before a clause that cuts are the quotes looked at.
template <Where where>
[[gnu::noinline]] QuotedCut format_searches::cut_unless_quoted(std::string_view text, std::size_t run,
                                                               std::size_t unquoted) {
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
template QuotedCut format_searches::cut_unless_quoted<Where::kOnItsOwn>(std::string_view, std::size_t, std::size_t);
template QuotedCut format_searches::cut_unless_quoted<Where::kInReader>(std::string_view, std::size_t, std::size_t);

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

FormatLineReader::FormatLineReader(FormatSource file, const RunState& run, const VariableNames& names)
    : pieces_(file), names_(names), alias_(run.alias_prefix) {}

// A line whose first stop letter is a T, where DISPSCRN stops: the others' S or G
// after it, searched by whole blocks where the text lies in the reader's buffer.
std::size_t FormatLineReader::stop_after_text(std::string_view text, std::size_t text_stop) {
    std::size_t size = text.size();
    std::size_t after = searched_in_reader(text, in_block([](ByteBlock block) {
                            return (block == byte_of('S')) | (block == byte_of('G'));
                        }))(text_stop + 1, size);
    return after < size ? after : kNoPosition;
}

// Where the alias first begins at or after `from` in the piece without its line feed.
std::size_t FormatLineReader::alias_in(std::string_view unfed, std::size_t from) const {
    return alias_from(unfed, from, alias_,
                      searched_in_reader(unfed, in_block([this](ByteBlock block) { return alias_.first_byte_marks(block); })));
}

bool FormatLineReader::next(FormatLine& line) { return take_piece(line); }
