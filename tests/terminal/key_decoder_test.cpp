// The key decoder: every form of each key's sequence, Esc and its delay, control
// codes, UTF-8 characters, and unknown sequences dropped without taking the next key.
#include "terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/keys.h"

namespace {

constexpr KeyCode kKeyF2 = 0x3C00;
constexpr KeyCode kKeyF3 = 0x3D00;
constexpr KeyCode kKeyF4 = 0x3E00;
constexpr KeyCode kKeyF5 = 0x3F00;
constexpr KeyCode kKeyF6 = 0x4000;
constexpr KeyCode kKeyF9 = 0x4300;

DecodedKey decode(const std::string& bytes, int waited_ms) {
    return decode_key(reinterpret_cast<const unsigned char*>(bytes.data()),
                      static_cast<int>(bytes.size()), waited_ms);
}

// Decodes a whole input as the terminal reader does once it has all been waiting
// long enough: every key it yields, in order.
std::vector<KeyCode> decode_all(const std::string& bytes) {
    std::vector<KeyCode> keys;
    std::size_t at = 0;
    while (at < bytes.size()) {
        DecodedKey decoded = decode(bytes.substr(at), kEscDelayMs);
        EXPECT_NE(decoded.kind, DecodedKey::kWait) << "at byte " << at;
        EXPECT_GT(decoded.length, 0) << "at byte " << at;
        if (decoded.length <= 0) break;
        if (decoded.kind == DecodedKey::kKey) keys.push_back(decoded.key);
        at += static_cast<std::size_t>(decoded.length);
    }
    return keys;
}

struct CompleteCase {
    const char* bytes;
    KeyCode key;
};

// Each of these is one whole key, known without waiting.
const CompleteCase kCompleteKeys[] = {
    {"\x1b[A", kKeyUp},        {"\x1bOA", kKeyUp},        {"\x1b[1;5A", kKeyUp},
    {"\x1b[B", kKeyDown},      {"\x1bOB", kKeyDown},      {"\x1b[1;2B", kKeyDown},
    {"\x1b[C", kKeyRight},     {"\x1bOC", kKeyRight},     {"\x1b[D", kKeyLeft},
    {"\x1bOD", kKeyLeft},      {"\x1b[H", kKeyHome},      {"\x1bOH", kKeyHome},
    {"\x1b[1~", kKeyHome},     {"\x1b[7~", kKeyHome},     {"\x1b[F", kKeyEnd},
    {"\x1bOF", kKeyEnd},       {"\x1b[4~", kKeyEnd},      {"\x1b[8~", kKeyEnd},
    {"\x1b[2~", kKeyIns},      {"\x1b[3~", kKeyDel},      {"\x1b[3;5~", kKeyDel},
    {"\x1b[5~", kKeyPgUp},     {"\x1b[6~", kKeyPgDn},     {"\x1bOP", kKeyF1},
    {"\x1bOQ", kKeyF2},        {"\x1bOR", kKeyF3},        {"\x1bOS", kKeyF4},
    {"\x1b[1;2P", kKeyF1},     {"\x1b[11~", kKeyF1},      {"\x1b[12~", kKeyF2},
    {"\x1b[13~", kKeyF3},      {"\x1b[14~", kKeyF4},      {"\x1b[15~", kKeyF5},
    {"\x1b[17~", kKeyF6},      {"\x1b[20~", kKeyF9},      {"\x1b[21~", kKeyF10},
    {"\x1b[[A", kKeyF1},       {"\x1b[[E", kKeyF5},       {"\x1bOM", kKeyEnter},
    {"\r", kKeyEnter},         {"\x7f", kKeyBackspace},   {"\b", kKeyBackspace},
    {"\t", kKeyTab},           {"\x01", 1},               {"\x1a", 26},
    {"\n", 10},                {"a", 'a'},                {"~", '~'},
    {" ", ' '},                {"\xc3\xa9", 0x82},        {"\xe2\x95\x90", 0xCD},
    {"\xe2\x96\x91", 0xB0},    {"\xc2\xa0", 0xFF},        {"\xc3\x87", 0x80},
};

TEST(KeyDecoder, EveryFormOfEachKeyIsOneKeyAtOnce) {
    for (const CompleteCase& c : kCompleteKeys) {
        std::string bytes = c.bytes;
        DecodedKey decoded = decode(bytes, 0);
        EXPECT_EQ(decoded.kind, DecodedKey::kKey) << "bytes " << testing::PrintToString(bytes);
        EXPECT_EQ(decoded.key, c.key) << "bytes " << testing::PrintToString(bytes);
        EXPECT_EQ(decoded.length, static_cast<int>(bytes.size()))
            << "bytes " << testing::PrintToString(bytes);
        // Followed by another key, it still takes only its own bytes.
        DecodedKey followed = decode(bytes + "x", 0);
        EXPECT_EQ(followed.key, c.key) << "bytes " << testing::PrintToString(bytes);
        EXPECT_EQ(followed.length, static_cast<int>(bytes.size()))
            << "bytes " << testing::PrintToString(bytes);
    }
}

struct WaitCase {
    const char* bytes;
    DecodedKey::Kind settled;  // once the delay has passed
    KeyCode key;
    int length;
};

// The beginning of a longer key: nothing until the delay, then settled.
const WaitCase kUnfinished[] = {
    {"\x1b", DecodedKey::kKey, kKeyEsc, 1},
    {"\x1b[", DecodedKey::kDropped, 0, 2},
    {"\x1bO", DecodedKey::kDropped, 0, 2},
    {"\x1b[1", DecodedKey::kDropped, 0, 3},
    {"\x1b[1;5", DecodedKey::kDropped, 0, 5},
    {"\x1b[[", DecodedKey::kDropped, 0, 3},
    {"\xc3", DecodedKey::kDropped, 0, 1},
    {"\xe2\x95", DecodedKey::kDropped, 0, 2},
};

TEST(KeyDecoder, UnfinishedKeysWaitForTheDelayThenSettle) {
    for (const WaitCase& c : kUnfinished) {
        std::string bytes = c.bytes;
        for (int waited : {0, 1, kEscDelayMs - 1})
            EXPECT_EQ(decode(bytes, waited).kind, DecodedKey::kWait)
                << testing::PrintToString(bytes) << " after " << waited << " ms";
        for (int waited : {kEscDelayMs, 1000}) {
            DecodedKey decoded = decode(bytes, waited);
            EXPECT_EQ(decoded.kind, c.settled) << testing::PrintToString(bytes);
            EXPECT_EQ(decoded.key, c.key) << testing::PrintToString(bytes);
            EXPECT_EQ(decoded.length, c.length) << testing::PrintToString(bytes);
        }
    }
}

// Another delay moves the moment of settling, for every unfinished key alike; 0
// settles at once.
TEST(KeyDecoder, TheDelayGivenIsTheOneWaitedFor) {
    for (const WaitCase& c : kUnfinished) {
        const unsigned char* bytes = reinterpret_cast<const unsigned char*>(c.bytes);
        int count = static_cast<int>(std::string(c.bytes).size());
        for (int delay : {0, 200, kEscDelayMaxMs}) {
            if (delay > 0) {
                EXPECT_EQ(decode_key(bytes, count, delay - 1, delay).kind, DecodedKey::kWait)
                    << testing::PrintToString(c.bytes) << " with a delay of " << delay;
            }
            EXPECT_EQ(decode_key(bytes, count, delay, delay).kind, c.settled)
                << testing::PrintToString(c.bytes) << " with a delay of " << delay;
        }
    }
}

TEST(EscDelay, DecimalDigitsUpToFiveThousandElseTheDefault) {
    const struct {
        const char* value;
        int delay;
    } cases[] = {
        {nullptr, kEscDelayMs}, {"", kEscDelayMs},     {"0", 0},
        {"200", 200},           {"0200", 200},         {"5000", 5000},
        {"5001", kEscDelayMs},  {"99999999999999999999", kEscDelayMs},
        {"-5", kEscDelayMs},    {"+5", kEscDelayMs},   {" 200", kEscDelayMs},
        {"200 ", kEscDelayMs},  {"200ms", kEscDelayMs}, {"1e3", kEscDelayMs},
        {"0x10", kEscDelayMs},
    };
    for (const auto& c : cases)
        EXPECT_EQ(esc_delay_from(c.value), c.delay) << (c.value ? c.value : "(unset)");
}

struct StreamCase {
    const char* bytes;
    std::vector<KeyCode> keys;
};

// Whole inputs: unknown sequences go whole and the key after them survives.
const StreamCase kStreams[] = {
    {"\x1b[Z" "a", {'a'}},                         // Shift+Tab is not a PC key here
    {"\x1b[99~" "b", {'b'}},                       // a number that names no key
    {"\x1b[1;5E" "\x1b[A", {kKeyUp}},              // the keypad's middle key, modified
    {"\x1b[2$" "c", {'c'}},                        // rxvt's Shift+Ins
    {"\x1b[12" "\r", {kKeyEnter}},                 // cut short by a control code
    {"\x1b[" "\x1b[B", {kKeyDown}},                // cut short by the next sequence
    {"\x1bO" "\x1bOB", {kKeyDown}},
    {"\x1bx", {kKeyEsc, 'x'}},                     // Esc typed just before a key
    {"\x1b\x1b", {kKeyEsc, kKeyEsc}},
    {"\x1b\x1b[A", {kKeyEsc, kKeyUp}},
    {"ab\x1b[3~c", {'a', 'b', kKeyDel, 'c'}},
    {"\xc3(", {'('}},                              // a broken UTF-8 character
    {"\x80\xbf" "d", {'d'}},                       // stray continuation bytes
    // A character code page 437 lacks, or has only as a control code's glyph: one key
    // of its own, at which the line editor rings.
    {"\xe4\xb8\xad" "e", {kKeyOutsideCodePage, 'e'}},
    {"\xe2\x98\xba", {kKeyOutsideCodePage}},
    {"\xe2\x82\xac", {kKeyOutsideCodePage}},
    {"\xf0\x9f\x98\x80" "f", {kKeyOutsideCodePage, 'f'}},
    {"\xe0\x83\xa9" "i", {'i'}},                   // an overlong form of a code page letter
    {"\xc1\xa9" "j", {'j'}},                       // an overlong form of 'i'
    {"\xed\xa0\x80" "k", {'k'}},                   // a surrogate
    {"\xf4\x90\x80\x80" "l", {'l'}},               // past U+10FFFF
    {"\xf8\x88\x80\x80\x80" "m", {'m'}},           // a five-byte form
    {"\x00g", {'g'}},
    {"\x1b[" "123456789012345678901234567890123456789A" "h", {'h'}},
};

TEST(KeyDecoder, UnknownAndBrokenInputIsDroppedWithoutTakingTheNextKey) {
    for (const StreamCase& c : kStreams) {
        // The NUL case needs its length told explicitly.
        std::string bytes = c.bytes[0] == '\0' ? std::string("\0g", 2) : std::string(c.bytes);
        EXPECT_EQ(decode_all(bytes), c.keys) << testing::PrintToString(bytes);
    }
}

TEST(KeyDecoder, PastedTextIsEveryCharacterInOrder) {
    std::string pasted;
    for (int i = 0; i < 5000; ++i) pasted += static_cast<char>('a' + i % 26);
    pasted += "\xc3\xa9\r";
    std::vector<KeyCode> keys = decode_all(pasted);
    ASSERT_EQ(keys.size(), 5002u);
    EXPECT_EQ(keys[0], 'a');
    EXPECT_EQ(keys[4999], 'a' + 4999 % 26);
    EXPECT_EQ(keys[5000], 0x82);
    EXPECT_EQ(keys[5001], kKeyEnter);
}

}  // namespace
