// Code page 437 and UTF-8: the glyph of every byte, as the PC's screen showed it.
#include "cp437.h"

#include <cstring>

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

// Decodes one UTF-8 sequence at text; returns its length, 0 when it is not valid.
int decode_utf8(const unsigned char* text, unsigned& code) {
    unsigned char lead = text[0];
    int length = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 0;
    if (length == 0) return 0;
    code = length == 1 ? lead : lead & (0x7F >> length);
    for (int i = 1; i < length; ++i) {
        if ((text[i] & 0xC0) != 0x80) return 0;
        code = (code << 6) | (text[i] & 0x3F);
    }
    return length;
}

}  // namespace

const char* cp437_glyph(unsigned char byte) { return kGlyphs[byte]; }

int cp437_from_unicode(unsigned code) {
    if (code < 0x80 && code >= 0x20 && code != 0x7F) return static_cast<int>(code);
    for (int byte = 0; byte < 256; ++byte) {
        unsigned glyph;
        if (decode_utf8(reinterpret_cast<const unsigned char*>(kGlyphs[byte]), glyph) && glyph == code)
            return byte;
    }
    return -1;
}

bool utf8_to_cp437(const char* utf8, std::string& cp437) {
    cp437.clear();
    const auto* text = reinterpret_cast<const unsigned char*>(utf8);
    while (*text) {
        unsigned code;
        int length = decode_utf8(text, code);
        if (length == 0) return false;
        // Control codes stand for themselves in names and keys, not for their glyphs.
        int byte = code < 0x20 || code == 0x7F ? static_cast<int>(code) : cp437_from_unicode(code);
        if (byte < 0) return false;
        cp437 += static_cast<char>(byte);
        text += length;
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
