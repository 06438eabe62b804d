// Code page 437, the character set of every text the program holds, and UTF-8.
#pragma once

#include <string>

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
