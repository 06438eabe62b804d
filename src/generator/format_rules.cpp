// The textual rules of the format-file procedures.
#include "generator/format_rules.h"

#include <cstring>

#include "ascii.h"

namespace {

constexpr char kBlank = ' ';

// Letters compare ignoring their case; any other byte only to itself.
bool same_letter_or_byte(unsigned char a, unsigned char b) {
    return ascii_upper(static_cast<char>(a)) == ascii_upper(static_cast<char>(b));
}

// True when text at `at` holds `word` in any case, followed by a blank or the end.
bool clause_word_at(std::string_view text, std::size_t at, std::string_view word) {
    if (text.size() - at < word.size()) return false;
    for (std::size_t i = 0; i < word.size(); ++i)
        if (!same_letter_or_byte(static_cast<unsigned char>(text[at + i]),
                                 static_cast<unsigned char>(word[i])))
            return false;
    std::size_t after = at + word.size();
    return after == text.size() || text[after] == kBlank;
}

}  // namespace

namespace {

// The stop letters of each set as a table by byte, so the scan tests each byte once.
struct StopTable {
    bool stops[2][256] = {};
    constexpr StopTable() {
        for (int set = 0; set < 2; ++set) {
            stops[set][static_cast<unsigned char>('S')] = true;
            stops[set][static_cast<unsigned char>('G')] = true;
            stops[set][static_cast<unsigned char>('\n')] = true;
        }
        stops[1][static_cast<unsigned char>('T')] = true;
    }
};
constexpr StopTable kStopTable;

}  // namespace

std::size_t find_stop_letter(std::string_view line, StopSet set) {
    const bool* stops = kStopTable.stops[set == StopSet::kSayGetText ? 1 : 0];
    for (std::size_t i = 0; i < line.size(); ++i)
        if (stops[static_cast<unsigned char>(line[i])]) return i;
    return kNoPosition;
}

bool alias_at(std::string_view text, std::size_t at, std::string_view alias) {
    if (at > text.size() || text.size() - at < alias.size()) return false;
    for (std::size_t i = 0; i < alias.size(); ++i)
        if (!same_letter_or_byte(static_cast<unsigned char>(text[at + i]),
                                 static_cast<unsigned char>(alias[i])))
            return false;
    return true;
}

std::size_t find_alias(std::string_view text, std::size_t from, std::string_view alias) {
    if (from > text.size() || text.size() - from < alias.size()) return kNoPosition;
    if (alias.empty()) return from;
    // Only where the first character matches is the rest compared. A letter matches
    // exactly the two bytes that equal it with the case bit set.
    unsigned char first = static_cast<unsigned char>(alias[0]);
    unsigned char mask = is_ascii_letter(static_cast<char>(first)) ? 0x20 : 0;
    unsigned char wanted = first | mask;
    std::size_t last = text.size() - alias.size();
    for (std::size_t at = from; at <= last; ++at)
        if ((static_cast<unsigned char>(text[at]) | mask) == wanted && alias_at(text, at, alias))
            return at;
    return kNoPosition;
}

std::string_view strip_line_end(std::string_view line) {
    std::size_t length = line.size();
    while (length > 0 && (line[length - 1] == '\r' || line[length - 1] == '\n')) --length;
    return line.substr(0, length);
}

std::string_view without_line_feed(std::string_view line) {
    if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
    return line;
}

std::string_view field_token(std::string_view line, std::size_t keyword) {
    std::size_t at = keyword;
    while (at < line.size() && line[at] != kBlank) ++at;
    while (at < line.size() && line[at] == kBlank) ++at;
    std::size_t start = at;
    while (at < line.size() && line[at] != kBlank) ++at;
    return line.substr(start, at - start);
}

std::string_view token_field_name(std::string_view token, std::size_t alias_length) {
    if (token.size() <= alias_length) return {};
    return token.substr(alias_length);
}

std::size_t say_clause_length(std::string_view text) {
    static constexpr std::string_view kGetOnlyClauses[] = {"RANGE", "VALID", "WHEN"};
    char quote = 0;  // the quote character of the string we are in, or 0
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (quote != 0) {
            if (c == quote) quote = 0;
            continue;
        }
        if (c == '\'' || c == '"') {
            quote = c;
            continue;
        }
        // Only the first blank of a run can start the cut.
        if (c != kBlank || (i > 0 && text[i - 1] == kBlank)) continue;
        std::size_t word = i;
        while (word < text.size() && text[word] == kBlank) ++word;
        for (std::string_view clause : kGetOnlyClauses)
            if (clause_word_at(text, word, clause)) return i;
    }
    return text.size();
}

std::size_t FieldIndex::hash(std::string_view name) {
    // FNV-1a: names are at most 11 bytes, so this is cheap.
    std::uint32_t h = 2166136261u;
    for (char c : name) {
        h ^= static_cast<unsigned char>(c);
        h *= 16777619u;
    }
    return h;
}

FieldIndex::FieldIndex(const FieldTable& table) : table_(table) {
    for (std::int16_t& slot : slots_) slot = kEmpty;
    int count = table.count < 0 ? 0 : (table.count > kMaxFields ? kMaxFields : table.count);
    for (int field = 0; field < count; ++field) {
        std::string_view name = field_name(table.fields[field]);
        std::size_t at = hash(name) & (kSlots - 1);
        for (;;) {
            if (slots_[at] == kEmpty) {
                slots_[at] = static_cast<std::int16_t>(field);
                break;
            }
            if (field_name(table.fields[slots_[at]]) == name) break;  // the first one stays
            at = (at + 1) & (kSlots - 1);
        }
    }
}

int FieldIndex::find(std::string_view name) const {
    if (name.size() > static_cast<std::size_t>(kFieldNameBytes)) return -1;
    std::size_t at = hash(name) & (kSlots - 1);
    while (slots_[at] != kEmpty) {
        if (field_name(table_.fields[slots_[at]]) == name) return slots_[at];
        at = (at + 1) & (kSlots - 1);
    }
    return -1;
}
