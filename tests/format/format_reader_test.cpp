// The format-file reader: text-mode translation, pieces of at most one read, the end.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "format/format_reader.h"
#include "mixed_lines.h"

namespace {

using Pieces = std::vector<std::string>;

// The pieces of bytes read through a memory stream (a temporary file when empty, since
// a memory stream cannot be empty).
Pieces read_pieces(const std::string& bytes) {
    std::string copy = bytes;
    std::FILE* file = copy.empty() ? std::tmpfile() : fmemopen(copy.data(), copy.size(), "r");
    EXPECT_NE(file, nullptr);
    Pieces pieces;
    if (file == nullptr) return pieces;
    {
        FormatReader reader(file);
        std::string_view piece;
        while (reader.next(piece)) pieces.emplace_back(piece);
        EXPECT_FALSE(reader.next(piece)) << "the end stays the end";
    }
    std::fclose(file);
    return pieces;
}

// The same rules told the slow way: translate the whole file, then cut it into reads.
Pieces reference_pieces(const std::string& bytes) {
    std::string text;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == 26) break;
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;
        text += bytes[i];
    }
    Pieces pieces;
    std::string piece;
    for (char c : text) {
        piece += c;
        if (c == '\n' || piece.size() == kFormatReadMax) {
            pieces.push_back(piece);
            piece.clear();
        }
    }
    if (!piece.empty()) pieces.push_back(piece);
    return pieces;
}

std::string x(std::size_t count) { return std::string(count, 'x'); }

std::string joined(const Pieces& pieces) {
    std::string text;
    for (const std::string& piece : pieces) text += piece;
    return text;
}

// Every piece but the last ends at its first line feed or holds a full read.
void expect_cut_as_reads(const Pieces& pieces, const char* name) {
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const std::string& piece = pieces[i];
        ASSERT_FALSE(piece.empty()) << name;
        ASSERT_LE(piece.size(), kFormatReadMax) << name;
        std::size_t line_feed = piece.find('\n');
        if (line_feed != std::string::npos) {
            EXPECT_EQ(line_feed, piece.size() - 1) << name << ": piece " << i;
        } else if (i + 1 < pieces.size()) {
            EXPECT_EQ(piece.size(), kFormatReadMax) << name << ": piece " << i;
        }
    }
}

// The reader's block size, so that cases can put a CR on its last byte. Other
// positions are covered by the long mixed text below.
constexpr std::size_t kBlock = 1 << 16;

struct TranslationCase {
    const char* name;
    std::string bytes;
    std::string text;  // what the reads give, joined
};

TEST(FormatReader, TranslatesAsTextMode) {
    const TranslationCase cases[] = {
        {"empty file", "", ""},
        {"CR LF read as LF", "ab\r\ncd\r\n", "ab\ncd\n"},
        {"bare LF", "ab\ncd\n", "ab\ncd\n"},
        {"lone CR kept inside a line", "a\rb\r\n", "a\rb\n"},
        {"CR CR LF keeps one CR", "ab\r\r\n", "ab\r\n"},
        {"CR at the very end kept", "ab\r", "ab\r"},
        {"no final line feed", "ab\r\ncd", "ab\ncd"},
        {"LF CR stays LF CR", "ab\n\rcd", "ab\n\rcd"},
        {"Ctrl-Z ends the file", "ab\r\n\x1a" "cd\r\n", "ab\n"},
        {"Ctrl-Z in the middle of a line", "ab\x1a" "cd\n", "ab"},
        {"Ctrl-Z first", "\x1a" "ab\n", ""},
        {"CR before Ctrl-Z stays", "ab\r\x1a\n", "ab\r"},
        {"NUL is an ordinary character", std::string("a\0b\r\n\0\n", 7), std::string("a\0b\n\0\n", 6)},
        {"CR LF across the block boundary", x(kBlock - 1) + "\r\nab\r\n", x(kBlock - 1) + "\nab\n"},
        {"lone CR on the block's last byte", x(kBlock - 1) + "\rab\r\n", x(kBlock - 1) + "\rab\n"},
        {"CR LF as the block's last two bytes", x(kBlock - 2) + "\r\nab", x(kBlock - 2) + "\nab"},
        {"lone CR ending a file of one block", x(kBlock - 1) + "\r", x(kBlock - 1) + "\r"},
        {"Ctrl-Z just after the block", x(kBlock) + "\x1a" "ab", x(kBlock)},
    };
    for (const TranslationCase& c : cases) {
        Pieces pieces = read_pieces(c.bytes);
        EXPECT_EQ(joined(pieces), c.text) << c.name;
        expect_cut_as_reads(pieces, c.name);
    }
}

struct CutCase {
    const char* name;
    std::string bytes;
    Pieces expected;
};

TEST(FormatReader, LongLinesArriveInReadsOf1022) {
    const CutCase cases[] = {
        {"1021 characters and CR LF: one read", x(1021) + "\r\n", {x(1021) + "\n"}},
        {"1022 characters and CR LF: the line feed alone after", x(1022) + "\r\n", {x(1022), "\n"}},
        {"1023 characters and CR LF", x(1023) + "\r\n", {x(1022), "x\n"}},
        {"1022 characters, no line feed", x(1022), {x(1022)}},
        {"3000 characters", x(3000) + "\r\nab\r\n", {x(1022), x(1022), x(956) + "\n", "ab\n"}},
        {"a short line after a long one starts a new read", x(1030) + "\nab\n", {x(1022), x(8) + "\n", "ab\n"}},
    };
    for (const CutCase& c : cases) EXPECT_EQ(read_pieces(c.bytes), c.expected) << c.name;
}

TEST(FormatReader, LongMixedTextMatchesTheSlowReader) {
    // Line ends on every offset of the reader's blocks.
    const std::string bytes = mixed_lines(5 * kBlock, 12345);
    EXPECT_EQ(read_pieces(bytes), reference_pieces(bytes));
    EXPECT_EQ(read_pieces(bytes + "\x1a" + bytes), reference_pieces(bytes));
}

TEST(FormatReader, NoFileGivesNoPieces) {
    FormatReader reader(nullptr);
    std::string_view piece;
    EXPECT_FALSE(reader.next(piece));
}

}  // namespace
