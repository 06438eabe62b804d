// Terminal bytes to KeyCodes: every common form of the cursor and function keys, the
// control codes, and UTF-8 characters turned into their code page 437 bytes.
#include "terminal/key_decoder.h"

#include <cstdio>
#include <cstring>

#include "cp437.h"
#include "ui/keys.h"

namespace {

constexpr unsigned char kEsc = 0x1B;
constexpr unsigned char kDel = 0x7F;
// Longer than any key's sequence: something else, or line noise, and dropped.
constexpr int kLongestSequence = 32;

// Sequences after the Esc, in a canonical form: CSI "[" with only its first parameter
// kept ("[1;5A" is "[A", Ctrl+Up being Up here), SS3 "O" with its final byte.
struct SequenceKey {
    const char* sequence;
    KeyCode key;
};

constexpr SequenceKey kSequences[] = {
    {"[A", kKeyUp},      {"OA", kKeyUp},      {"[B", kKeyDown},    {"OB", kKeyDown},
    {"[C", kKeyRight},   {"OC", kKeyRight},   {"[D", kKeyLeft},    {"OD", kKeyLeft},
    {"[H", kKeyHome},    {"OH", kKeyHome},    {"[1~", kKeyHome},   {"[7~", kKeyHome},
    {"[F", kKeyEnd},     {"OF", kKeyEnd},     {"[4~", kKeyEnd},    {"[8~", kKeyEnd},
    {"[2~", kKeyIns},    {"[3~", kKeyDel},    {"[5~", kKeyPgUp},   {"[6~", kKeyPgDn},
    {"OP", 0x3B00},      {"OQ", 0x3C00},      {"OR", 0x3D00},      {"OS", 0x3E00},
    {"[P", 0x3B00},      {"[Q", 0x3C00},      {"[R", 0x3D00},      {"[S", 0x3E00},
    {"[11~", 0x3B00},    {"[12~", 0x3C00},    {"[13~", 0x3D00},    {"[14~", 0x3E00},
    {"[15~", 0x3F00},    {"[17~", 0x4000},    {"[18~", 0x4100},    {"[19~", 0x4200},
    {"[20~", 0x4300},    {"[21~", 0x4400},
    // The Linux console's F1 to F5.
    {"[[A", 0x3B00},     {"[[B", 0x3C00},     {"[[C", 0x3D00},     {"[[D", 0x3E00},
    {"[[E", 0x3F00},
    // The keypad's Enter in application mode.
    {"OM", kKeyEnter},
};

DecodedKey key_of(KeyCode key, int length) { return DecodedKey{DecodedKey::kKey, key, length}; }
DecodedKey dropped(int length) { return DecodedKey{DecodedKey::kDropped, 0, length}; }
DecodedKey waiting() { return DecodedKey{}; }

bool is_parameter(unsigned char byte) { return byte >= 0x30 && byte <= 0x3F; }
// rxvt ends its shifted keys with '$' ("[2$"), so '$' ends a sequence here: no key's
// sequence carries it as an intermediate byte.
bool is_intermediate(unsigned char byte) { return byte >= 0x20 && byte <= 0x2F && byte != '$'; }
bool is_final(unsigned char byte) { return (byte >= 0x40 && byte <= 0x7E) || byte == '$'; }

DecodedKey look_up(const char* canonical, int length) {
    for (const SequenceKey& entry : kSequences)
        if (std::strcmp(entry.sequence, canonical) == 0) return key_of(entry.key, length);
    return dropped(length);
}

// An unfinished sequence: wait while the delay lasts (until settle), then settle it.
// A sequence cut short by a byte that cannot belong to it is dropped up to that byte,
// which then starts the next key.
DecodedKey unfinished(int count, bool settle) {
    if (!settle && count < kLongestSequence) return waiting();
    return count == 1 ? key_of(kKeyEsc, 1) : dropped(count);
}

// bytes[0] is Esc, bytes[1] is '['.
DecodedKey decode_csi(const unsigned char* bytes, int count, bool settle) {
    if (count >= 3 && bytes[2] == '[') {
        if (count == 3) return unfinished(count, settle);
        if (!is_final(bytes[3])) return dropped(3);
        char canonical[] = {'[', '[', static_cast<char>(bytes[3]), '\0'};
        return look_up(canonical, 4);
    }
    int end = 2;
    while (end < count && is_parameter(bytes[end])) ++end;
    while (end < count && is_intermediate(bytes[end])) ++end;
    if (end == count) return unfinished(count, settle);
    if (!is_final(bytes[end])) return dropped(end);
    int length = end + 1;
    if (length > kLongestSequence) return dropped(length);
    // No key's sequence has an intermediate byte.
    if (end > 2 && is_intermediate(bytes[end - 1])) return dropped(length);

    // The first parameter, up to ';'; modifiers after it are not told apart.
    char first[kLongestSequence] = "";
    int first_length = 0;
    for (int i = 2; i < end && bytes[i] != ';' && is_parameter(bytes[i]); ++i)
        first[first_length++] = static_cast<char>(bytes[i]);
    first[first_length] = '\0';

    char canonical[kLongestSequence + 4];
    unsigned char final_byte = bytes[end];
    // "[1;5A" and "[A" are the same key; "[5~" keeps its number, which names the key.
    bool number_names_key = final_byte == '~';
    if (!number_names_key && (first_length == 0 || std::strcmp(first, "1") == 0))
        first[0] = '\0';
    std::snprintf(canonical, sizeof canonical, "[%s%c", first, static_cast<char>(final_byte));
    return look_up(canonical, length);
}

// bytes[0] is Esc, bytes[1] is 'O'; modifier digits may come before the final byte.
DecodedKey decode_ss3(const unsigned char* bytes, int count, bool settle) {
    int end = 2;
    while (end < count && is_parameter(bytes[end])) ++end;
    if (end == count) return unfinished(count, settle);
    if (!is_final(bytes[end])) return dropped(end);
    char canonical[] = {'O', static_cast<char>(bytes[end]), '\0'};
    return look_up(canonical, end + 1);
}

DecodedKey decode_escape(const unsigned char* bytes, int count, bool settle) {
    if (count == 1) return unfinished(count, settle);
    if (bytes[1] == '[') return decode_csi(bytes, count, settle);
    if (bytes[1] == 'O') return decode_ss3(bytes, count, settle);
    // Esc followed by anything else is Esc pressed before that key.
    return key_of(kKeyEsc, 1);
}

// A character typed beyond ASCII: its code page 437 byte, kKeyOutsideCodePage when code
// page 437 lacks it, or dropped when it is no valid UTF-8. A sequence cut short waits
// for its rest.
DecodedKey decode_character(const unsigned char* bytes, int count, bool settle) {
    unsigned code = 0;
    int length = decode_utf8(bytes, static_cast<std::size_t>(count), code);
    if (length == kUtf8Unfinished) return settle ? dropped(count) : waiting();
    // Not UTF-8: the first byte goes, and whatever follows is decoded afresh.
    if (length == 0) return dropped(1);
    int byte = cp437_from_unicode(code);
    // Code page 437 lacks it, or has it only as the glyph of a control code: a character
    // typed that the program cannot hold, so a key of its own, not a silent nothing.
    if (byte < 0x80) return key_of(kKeyOutsideCodePage, length);
    return key_of(static_cast<KeyCode>(byte), length);
}

}  // namespace

DecodedKey decode_key(const unsigned char* bytes, int count, int waited_ms, int delay_ms) {
    if (count <= 0) return waiting();
    const bool settle = waited_ms >= delay_ms;
    unsigned char first = bytes[0];
    if (first == kEsc) return decode_escape(bytes, count, settle);
    // Both the DEL that most terminals send and ^H are Backspace.
    if (first == kDel) return key_of(kKeyBackspace, 1);
    // The PC keyboard gives no key with character code 0 that the program can hold.
    if (first == 0) return dropped(1);
    if (first < 0x80) return key_of(first, 1);
    return decode_character(bytes, count, settle);
}

int esc_delay_from(const char* value) {
    if (value == nullptr || *value == '\0') return kEscDelayMs;
    int delay = 0;
    for (const char* p = value; *p != '\0'; ++p) {
        if (*p < '0' || *p > '9') return kEscDelayMs;
        delay = delay * 10 + (*p - '0');
        if (delay > kEscDelayMaxMs) return kEscDelayMs;
    }
    return delay;
}
