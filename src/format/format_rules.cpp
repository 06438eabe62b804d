// The textual rules of the format-file procedures.
#include "format/format_rules.h"

#include "ascii.h"
#include "format/format_text.h"

namespace {

// True when text at `at` holds `word` in any case, followed by a blank or the end.
bool clause_word_at(std::string_view text, std::size_t at, std::string_view word) {
    if (text.size() - at < word.size() || !same_ignoring_case(text.substr(at, word.size()), word)) return false;
    std::size_t after = at + word.size();
    return after == text.size() || text[after] == kBlank;
}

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
    return same_ignoring_case(text.substr(at, alias.size()), alias);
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
    : pieces_(file), names_(names), alias_length_(std::string_view(run.alias_prefix).size()) {}

bool FormatLineReader::next(FormatLine& line) {
    std::string_view piece;
    if (!pieces_.next(piece)) return false;
    line = FormatLine{};
    line.continued = !line_ended_;
    if (line_ended_) ++line_number_;
    line_ended_ = !piece.empty() && piece.back() == '\n';
    line.line = line_number_;
    line.piece = piece;
    line.text = strip_line_end(piece);
    // One scan serves both sets: DISPSCRN's stop is the other procedures' unless it is
    // a T, and then theirs lies beyond it.
    line.screen_stop = find_stop_letter(line.text, StopSet::kSayGetText);
    line.stop = line.screen_stop;
    if (line.stop != kNoPosition && line.text[line.stop] == 'T') {
        std::size_t after = find_stop_letter(line.text.substr(line.stop + 1), StopSet::kSayGet);
        line.stop = after == kNoPosition ? kNoPosition : line.stop + 1 + after;
    }
    if (line.stop_letter() == 'G') {
        line.token = field_token(line.text, line.stop);
        line.token_name = token_field_name(line.token, alias_length_);
        line.field = names_.find_exact(line.token_name);
    }
    return true;
}
