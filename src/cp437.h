// Code page 437, the character set of every text the program holds, and UTF-8.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Decodes the UTF-8 sequence at the front of bytes[0..count) (count > 0) and returns
// its length, its code point in code. Returns 0 for bytes that are no UTF-8: a byte
// C0, C1 or F5 to FF, a continuation byte where a character should begin, an overlong
// form, a surrogate, a code point past U+10FFFF, or a sequence broken by a byte that
// cannot continue it. kUtf8Unfinished when the bytes are the valid start of a sequence
// that count cuts short.
constexpr int kUtf8Unfinished = -1;
int decode_utf8(const unsigned char* bytes, std::size_t count, unsigned& code);

// The UTF-8 glyph the PC showed for a byte (0 to 31 and 127 as their screen symbols).
const char* cp437_glyph(unsigned char byte);
// The byte whose glyph is this Unicode character, or -1 when code page 437 lacks it.
int cp437_from_unicode(unsigned code);

// For names and text: bytes below 0x80 stay as they are (control codes included). A
// character outside code page 437, or invalid UTF-8, makes utf8_to_cp437 fail.
bool utf8_to_cp437(const char* utf8, std::string& cp437);
std::string cp437_to_utf8(const std::string& cp437);
// The bytes one character takes in cp437_to_utf8's result: 1 below 0x80, else 2 or 3.
int cp437_utf8_size(unsigned char byte);

// Text held in code page 437 as it may go to a terminal: every byte as its glyph, so a
// control code in a name or a format line shows and never acts.
std::string cp437_glyphs(std::string_view cp437);

// Bytes from outside (an argument, a name on the file system) as a message shows them:
// valid UTF-8 as it is, but a control code (0x00 to 0x1F, 0x7F, and U+0080 to U+009F)
// or a byte that is not UTF-8 as \xHH, so nothing in a message acts on the terminal
// and every byte can be told.
std::string escaped_text(std::string_view bytes);
// A name held in code page 437, as messages show it: its characters in UTF-8, a
// control code as \xHH.
std::string escaped_name(std::string_view cp437);
