// ASCII rules every layer shares: letters, their case, directory separators and
// control codes. Bytes from 0x80 up are never letters here: code page 437's accented
// letters keep their case, as the PC's own upper-casing left them.
#pragma once

#include <string>
#include <string_view>

constexpr bool is_ascii_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

constexpr char ascii_upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
constexpr char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The text with a-z in capitals.
inline std::string in_capitals(std::string_view text) {
    std::string result(text);
    for (char& c : result) c = ascii_upper(c);
    return result;
}

// Letters a-z and A-Z match either case; every other byte only itself.
constexpr bool same_ignoring_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // Mostly the bytes are equal; two that differ match when they are one letter in
    // its two cases, which differ in the 0x20 bit alone.
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i] && ((a[i] ^ b[i]) != 0x20 || !is_ascii_letter(a[i]))) return false;
    return true;
}

// Both separate directories in a name the program holds.
constexpr bool is_separator(char c) { return c == '\\' || c == '/'; }

// 0 to 31 and 127: codes that a terminal, or a line of the procedure file, acts on.
constexpr bool is_control_code(unsigned char c) { return c < 0x20 || c == 0x7F; }
