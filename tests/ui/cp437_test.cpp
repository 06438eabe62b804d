// The code page 437 table: every byte's glyph leads back to that byte, text survives
// the trip through UTF-8, and characters the code page lacks are refused.
#include "cp437.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Decodes one whole UTF-8 character; -1 when text is not exactly one.
long single_code_point(const std::string& text) {
    if (text.empty()) return -1;
    auto lead = static_cast<unsigned char>(text[0]);
    std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    if (length == 0 || text.size() != length) return -1;
    long code = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        auto byte = static_cast<unsigned char>(text[i]);
        if ((byte & 0xC0) != 0x80) return -1;
        code = (code << 6) | (byte & 0x3F);
    }
    return code;
}

TEST(Cp437, EveryGlyphIsOneCharacterThatLeadsBackToItsByte) {
    for (int byte = 0; byte < 256; ++byte) {
        std::string glyph = cp437_glyph(static_cast<unsigned char>(byte));
        long code = single_code_point(glyph);
        ASSERT_GE(code, 0) << "byte " << byte;
        // 0 shows as a blank, the same glyph as the space that it comes back as.
        int expected = byte == 0 ? 0x20 : byte;
        EXPECT_EQ(cp437_from_unicode(static_cast<unsigned>(code)), expected) << "byte " << byte;
    }
}

TEST(Cp437, GlyphsOfTheScreensAreTheirUnicodeForms) {
    struct Case {
        unsigned char byte;
        const char* glyph;
    };
    const Case cases[] = {
        {0xC9, "╔"}, {0xBB, "╗"}, {0xC8, "╚"}, {0xBC, "╝"}, {0xCD, "═"}, {0xBA, "║"},
        {0xDA, "┌"}, {0xBF, "┐"}, {0xC0, "└"}, {0xD9, "┘"}, {0xC4, "─"}, {0xB3, "│"},
        {0xB0, "░"}, {0xB1, "▒"}, {0xB2, "▓"}, {0xDB, "█"}, {0x82, "é"}, {0x9A, "Ü"},
        {0xE1, "ß"}, {0x41, "A"}, {0x7E, "~"},
    };
    for (const Case& c : cases) EXPECT_STREQ(cp437_glyph(c.byte), c.glyph) << int(c.byte);
}

TEST(Cp437, TextOfEveryByteRoundTripsThroughUtf8) {
    std::string all;
    for (int byte = 1; byte < 256; ++byte) all += static_cast<char>(byte);
    std::string utf8 = cp437_to_utf8(all);
    std::string back;
    ASSERT_TRUE(utf8_to_cp437(utf8.c_str(), back));
    EXPECT_EQ(back, all);
    // What a field counts against a name's limit is what the name takes.
    std::size_t counted = 0;
    for (unsigned char byte : all) counted += cp437_utf8_size(byte);
    EXPECT_EQ(counted, utf8.size());
    EXPECT_EQ(cp437_utf8_size(0x81), 2);  // ü
    EXPECT_EQ(cp437_utf8_size(0xCD), 3);  // ═
}

TEST(Cp437, CharactersOutsideTheCodePageAndBrokenUtf8AreRefused) {
    const char* refused[] = {"\xe4\xb8\xad", "a\xe2\x82\xac", "\xc3", "\xc3(", "\x80", "\xff",
                             "\xf0\x9f\x98\x80",
                             // Overlong forms: none may stand for a separator or a letter.
                             "A\xc0\xaf" "B", "\xe0\x80\xaf", "\xf0\x80\x80\xaf", "\xe0\x83\xa9",
                             "\xed\xa0\x80", "\xf4\x90\x80\x80"};
    for (const char* text : refused) {
        std::string out;
        EXPECT_FALSE(utf8_to_cp437(text, out)) << testing::PrintToString(std::string(text));
    }
    EXPECT_EQ(cp437_from_unicode(0x20AC), -1);  // the euro sign came after the PC
    std::string out;
    ASSERT_TRUE(utf8_to_cp437("CAF\xc3\x89.DBF", out));
    EXPECT_EQ(out, "CAF\x90.DBF");
}

// The one decoder of UTF-8 that every layer uses: each rule at its edges.
TEST(Utf8, StrictDecoderTakesOnlyShortestFormsOfUnicodeScalars) {
    struct Case {
        std::string bytes;
        int length;  // 0 refused, kUtf8Unfinished cut short
        unsigned code;
    };
    const Case cases[] = {
        {"A", 1, 0x41},
        {"\x7f", 1, 0x7F},
        {"\xc2\x80", 2, 0x80},
        {"\xdf\xbf", 2, 0x7FF},
        {"\xe0\xa0\x80", 3, 0x800},
        {"\xed\x9f\xbf", 3, 0xD7FF},
        {"\xee\x80\x80", 3, 0xE000},
        {"\xef\xbf\xbf", 3, 0xFFFF},
        {"\xf0\x90\x80\x80", 4, 0x10000},
        {"\xf4\x8f\xbf\xbf", 4, 0x10FFFF},
        {"\xc3\xa9rest", 2, 0xE9},  // only the first character is decoded
        // Overlong forms, and the leads that can only begin one.
        {"\xc0\xaf", 0, 0}, {"\xc1\xbf", 0, 0}, {"\xe0\x9f\xbf", 0, 0}, {"\xf0\x8f\xbf\xbf", 0, 0},
        // Surrogates, and code points past U+10FFFF.
        {"\xed\xa0\x80", 0, 0}, {"\xed\xbf\xbf", 0, 0}, {"\xf4\x90\x80\x80", 0, 0},
        {"\xf5\x80\x80\x80", 0, 0}, {"\xff", 0, 0}, {"\xfe", 0, 0},
        // A continuation byte first, or a sequence broken by a byte that cannot continue it.
        {"\x80", 0, 0}, {"\xbf", 0, 0}, {"\xc3(", 0, 0}, {"\xe2\x82(", 0, 0}, {"\xf0\x9f\x98" "A", 0, 0},
        // Valid beginnings that end too soon.
        {"\xc3", kUtf8Unfinished, 0}, {"\xe2\x82", kUtf8Unfinished, 0}, {"\xf0\x9f\x98", kUtf8Unfinished, 0},
        {"\xe0", kUtf8Unfinished, 0}, {"\xf4", kUtf8Unfinished, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.bytes));
        unsigned code = 0;
        int length = decode_utf8(reinterpret_cast<const unsigned char*>(c.bytes.data()), c.bytes.size(), code);
        EXPECT_EQ(length, c.length);
        if (length > 0) {
            EXPECT_EQ(code, c.code);
        }
    }
}

}  // namespace
