// The searches that go sixteen bytes at a time against the same rules byte by byte,
// over lines of every length around the block's size, so that every byte that counts
// falls in a whole block, in the last block that overlaps the one before, and in a
// line shorter than a block.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ascii.h"
#include "byte_blocks.h"
#include "format/format_rules.h"

namespace {

// Byte by byte, as the rules say it.
std::size_t stop_by_bytes(std::string_view line, std::string_view stops) {
    for (std::size_t i = 0; i < line.size(); ++i)
        if (stops.find(line[i]) != std::string_view::npos) return i;
    return kNoPosition;
}

std::size_t alias_by_bytes(std::string_view text, std::size_t from, std::string_view alias) {
    for (std::size_t at = from; at + alias.size() <= text.size(); ++at)
        if (same_ignoring_case(text.substr(at, alias.size()), alias)) return at;
    return kNoPosition;
}

std::string_view token_by_bytes(std::string_view line, std::size_t at) {
    while (at < line.size() && line[at] != ' ') ++at;
    while (at < line.size() && line[at] == ' ') ++at;
    std::size_t start = at;
    while (at < line.size() && line[at] != ' ') ++at;
    return line.substr(start, at - start);
}

bool clause_at(std::string_view text, std::size_t at) {
    for (std::string_view word : {"RANGE", "VALID", "WHEN"}) {
        if (text.size() - at < word.size() || !same_ignoring_case(text.substr(at, word.size()), word)) continue;
        if (at + word.size() == text.size() || text[at + word.size()] == ' ') return true;
    }
    return false;
}

std::size_t clauses_by_bytes(std::string_view text) {
    char quote = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (quote != 0) {
            if (c == quote) quote = 0;
        } else if (c == '\'' || c == '"') {
            quote = c;
        } else if (c == ' ' && (i == 0 || text[i - 1] != ' ')) {
            std::size_t word = i;
            while (word < text.size() && text[word] == ' ') ++word;
            if (clause_at(text, word)) return i;
        }
    }
    return text.size();
}

// Lines of 0 to 70 bytes from a few pieces that matter to the rules, one piece placed
// at every position in a filler, and pairs of them at a distance.
std::vector<std::string> lines() {
    const std::string pieces[] = {"S",      "G",       "T",     "\n",      "s",     "CUST->", "cUsT->",
                                  "CUST-",  " VALID ", " when", "  RANGE", "'",     "\"",     "x'y' RANGE",
                                  "  ",     "\x83",    "CUST",  "->",    "'a RANGE WHEN ' VALID ", "\"b' VALID\" when"};
    std::vector<std::string> made;
    for (std::size_t length : {0, 1, 7, 15, 16, 17, 31, 32, 33, 47, 70}) {
        for (const std::string& piece : pieces) {
            for (std::size_t at = 0; at + piece.size() <= length; ++at) {
                std::string line(length, 'a');
                line.replace(at, piece.size(), piece);
                made.push_back(line);
                for (const std::string& other : pieces) {
                    std::size_t then = at + piece.size() + 3;
                    if (then + other.size() > length) continue;
                    std::string two = line;
                    two.replace(then, other.size(), other);
                    made.push_back(two);
                }
            }
        }
    }
    return made;
}

TEST(TextBlocks, SearchesFindWhatTheByteByByteRulesFind) {
    const AliasPrefix alias("CUST->");
    const AliasPrefix long_alias("A_LONGER_ALIAS_NAME->");
    for (const std::string& text : lines()) {
        std::string_view line = text;
        StopLetters stops = find_stop_letters(line);
        EXPECT_EQ(stops.say_get, stop_by_bytes(line, "SG\n")) << line;
        EXPECT_EQ(stops.say_get_text, stop_by_bytes(line, "SGT\n")) << line;
        EXPECT_EQ(find_stop_letter(line, StopSet::kSayGet), stops.say_get) << line;
        EXPECT_EQ(find_stop_letter(line, StopSet::kSayGetText), stops.say_get_text) << line;
        EXPECT_EQ(say_clause_length(line), clauses_by_bytes(line)) << line;
        for (std::size_t from = 0; from <= line.size(); ++from) {
            EXPECT_EQ(find_alias(line, from, alias), alias_by_bytes(line, from, "CUST->")) << line << " from " << from;
            EXPECT_EQ(field_token(line, from), token_by_bytes(line, from)) << line << " from " << from;
        }
        EXPECT_EQ(find_alias(line, 0, long_alias), alias_by_bytes(line, 0, "A_LONGER_ALIAS_NAME->")) << line;
    }
}

// Every pattern of marked lanes gives its own bits, lane i as bit i, by the machine's
// instruction and by the portable multiply alike.
TEST(TextBlocks, MarksGatherAsOneBitALane) {
    for (std::uint32_t pattern = 0; pattern < 1u << kBlockBytes; ++pattern) {
        BlockMarks marks = {};
        for (std::size_t lane = 0; lane < kBlockBytes; ++lane)
            if ((pattern >> lane & 1) != 0) marks[lane] = -1;
        ASSERT_EQ(mark_bits(marks), pattern);
        ASSERT_EQ(mark_bits_by_multiply(marks), pattern);
    }
}

}  // namespace
