// Code page 437 and UTF-8: the glyph of every byte, as the PC's screen showed it.
#include "cp437.h"

#include <cstring>

#include "ascii.h"

namespace {

// Bytes 0 to 31 and 127 show their screen glyphs, not control codes.
const char* const kGlyphs[256] = {
    " ", "☺", "☻", "♥", "♦", "♣", "♠", "•", "◘", "○", "◙", "♂", "♀", "♪", "♫", "☼",  // 0x
    "►", "◄", "↕", "‼", "¶", "§", "▬", "↨", "↑", "↓", "→", "←", "∟", "↔", "▲", "▼",  // 1x
    " ", "!", "\"", "#", "$", "%", "&", "'", "(", ")", "*", "+", ",", "-", ".", "/",  // 2x
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", ":", ";", "<", "=", ">", "?",  // 3x
    "@", "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O",  // 4x
    "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z", "[", "\\", "]", "^", "_",  // 5x
    "`", "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n", "o",  // 6x
    "p", "q", "r", "s", "t", "u", "v", "w", "x", "y", "z", "{", "|", "}", "~", "⌂",  // 7x
    "Ç", "ü", "é", "â", "ä", "à", "å", "ç", "ê", "ë", "è", "ï", "î", "ì", "Ä", "Å",  // 8x
    "É", "æ", "Æ", "ô", "ö", "ò", "û", "ù", "ÿ", "Ö", "Ü", "¢", "£", "¥", "₧", "ƒ",  // 9x
    "á", "í", "ó", "ú", "ñ", "Ñ", "ª", "º", "¿", "⌐", "¬", "½", "¼", "¡", "«", "»",  // Ax
    "░", "▒", "▓", "│", "┤", "╡", "╢", "╖", "╕", "╣", "║", "╗", "╝", "╜", "╛", "┐",  // Bx
    "└", "┴", "┬", "├", "─", "┼", "╞", "╟", "╚", "╔", "╩", "╦", "╠", "═", "╬", "╧",  // Cx
    "╨", "╤", "╥", "╙", "╘", "╒", "╓", "╫", "╪", "┘", "┌", "█", "▄", "▌", "▐", "▀",  // Dx
    "α", "ß", "Γ", "π", "Σ", "σ", "µ", "τ", "Φ", "Θ", "Ω", "δ", "∞", "φ", "ε", "∩",  // Ex
    "≡", "±", "≥", "≤", "⌠", "⌡", "÷", "≈", "°", "∙", "·", "√", "ⁿ", "²", "■", " ",  // Fx
};

// The bytes that may follow a lead byte as its first continuation: the narrower ranges
// after E0, ED, F0 and F4 shut out overlong forms, surrogates and code points past
// U+10FFFF.
struct LeadRule {
    int length;
    unsigned char low;
    unsigned char high;
};

LeadRule lead_rule(unsigned char lead) {
    if (lead < 0x80) return {1, 0, 0};
    if (lead >= 0xC2 && lead <= 0xDF) return {2, 0x80, 0xBF};
    if (lead == 0xE0) return {3, 0xA0, 0xBF};
    if (lead == 0xED) return {3, 0x80, 0x9F};
    if (lead >= 0xE1 && lead <= 0xEF) return {3, 0x80, 0xBF};
    if (lead == 0xF0) return {4, 0x90, 0xBF};
    if (lead >= 0xF1 && lead <= 0xF3) return {4, 0x80, 0xBF};
    if (lead == 0xF4) return {4, 0x80, 0x8F};
    return {0, 0, 0};  // 80-BF continue, C0 and C1 are overlong, F5-FF are past U+10FFFF
}

}  // namespace

int decode_utf8(const unsigned char* bytes, std::size_t count, unsigned& code) {
    LeadRule rule = lead_rule(bytes[0]);
    if (rule.length == 0) return 0;
    code = rule.length == 1 ? bytes[0] : bytes[0] & (0x7Fu >> rule.length);
    for (int i = 1; i < rule.length; ++i) {
        if (static_cast<std::size_t>(i) == count) return kUtf8Unfinished;
        unsigned char low = i == 1 ? rule.low : 0x80, high = i == 1 ? rule.high : 0xBF;
        if (bytes[i] < low || bytes[i] > high) return 0;
        code = (code << 6) | (bytes[i] & 0x3Fu);
    }
    return rule.length;
}

const char* cp437_glyph(unsigned char byte) { return kGlyphs[byte]; }

int cp437_from_unicode(unsigned code) {
    if (code < 0x80 && code >= 0x20 && code != 0x7F) return static_cast<int>(code);
    for (int byte = 0; byte < 256; ++byte) {
        const char* glyph = kGlyphs[byte];
        unsigned glyph_code;
        if (decode_utf8(reinterpret_cast<const unsigned char*>(glyph), std::strlen(glyph), glyph_code) > 0 &&
            glyph_code == code)
            return byte;
    }
    return -1;
}

bool utf8_to_cp437(const char* utf8, std::string& cp437) {
    cp437.clear();
    const auto* text = reinterpret_cast<const unsigned char*>(utf8);
    std::size_t left = std::strlen(utf8);
    while (left > 0) {
        unsigned code = 0;
        int length = decode_utf8(text, left, code);
        if (length <= 0) return false;
        // Control codes stand for themselves in names and keys, not for their glyphs.
        int byte = code < 0x80 && is_control_code(static_cast<unsigned char>(code))
                       ? static_cast<int>(code)
                       : cp437_from_unicode(code);
        if (byte < 0) return false;
        cp437 += static_cast<char>(byte);
        text += length;
        left -= static_cast<std::size_t>(length);
    }
    return true;
}

int cp437_utf8_size(unsigned char byte) {
    return byte < 0x80 ? 1 : static_cast<int>(std::strlen(cp437_glyph(byte)));
}

std::string cp437_to_utf8(const std::string& cp437) {
    std::string utf8;
    utf8.reserve(cp437.size());
    for (unsigned char byte : cp437) {
        if (byte < 0x80) utf8 += static_cast<char>(byte);
        else utf8 += kGlyphs[byte];
    }
    return utf8;
}

std::string escaped_text(std::string_view bytes) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(bytes.size());
    const auto* at = reinterpret_cast<const unsigned char*>(bytes.data());
    std::size_t left = bytes.size();
    while (left > 0) {
        unsigned code = 0;
        int length = decode_utf8(at, left, code);
        bool control = length > 0 && (code < 0x80 ? is_control_code(static_cast<unsigned char>(code)) : code < 0xA0);
        if (length > 0 && !control) {
            text.append(reinterpret_cast<const char*>(at), static_cast<std::size_t>(length));
        } else {
            // Each byte of a control code; one byte of anything that is no UTF-8.
            if (length <= 0) length = 1;
            for (int i = 0; i < length; ++i) {
                text += "\\x";
                text += kHex[at[i] >> 4];
                text += kHex[at[i] & 0x0F];
            }
        }
        at += length;
        left -= static_cast<std::size_t>(length);
    }
    return text;
}

std::string escaped_name(std::string_view cp437) { return escaped_text(cp437_to_utf8(std::string(cp437))); }

std::string cp437_glyphs(std::string_view cp437) {
    std::string text;
    text.reserve(cp437.size());
    for (char c : cp437) text += kGlyphs[static_cast<unsigned char>(c)];
    return text;
}
