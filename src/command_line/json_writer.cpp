// The JSON of scriblet-gen --json: a few value kinds and the escapes JSON requires.
#include "command_line/json_writer.h"

#include <cstdio>

#include "ascii.h"
#include "cp437.h"

void JsonWriter::begin_array(Layout layout) { open('[', layout == Layout::kOneLine); }
void JsonWriter::end_array() { close(']'); }
void JsonWriter::begin_object(Layout layout) { open('{', layout == Layout::kOneLine); }
void JsonWriter::end_object() { close('}'); }

void JsonWriter::key(std::string_view name) {
    before_value();
    text_ += '"';
    text_ += name;
    text_ += "\": ";
    after_key_ = true;
}

void JsonWriter::string(std::string_view utf8) {
    before_value();
    text_ += '"';
    const auto* bytes = reinterpret_cast<const unsigned char*>(utf8.data());
    std::size_t at = 0;
    while (at < utf8.size()) {
        if (bytes[at] < 0x80) {
            escaped_byte(bytes[at++]);
            continue;
        }
        unsigned code;
        int length = decode_utf8(bytes + at, utf8.size() - at, code);
        if (length > 0) {
            text_.append(utf8.substr(at, static_cast<std::size_t>(length)));
            at += static_cast<std::size_t>(length);
        } else {
            // A JSON text is Unicode: a byte that is no UTF-8 becomes the replacement.
            text_ += "\\uFFFD";
            ++at;
        }
    }
    text_ += '"';
}

void JsonWriter::cp437_string(std::string_view cp437) {
    before_value();
    text_ += '"';
    for (char c : cp437) {
        auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) escaped_byte(byte);
        else text_ += cp437_glyph(byte);
    }
    text_ += '"';
}

void JsonWriter::number(unsigned long value) {
    before_value();
    text_ += std::to_string(value);
}

void JsonWriter::null() {
    before_value();
    text_ += "null";
}

void JsonWriter::boolean(bool value) {
    before_value();
    text_ += value ? "true" : "false";
}

void JsonWriter::open(char bracket, bool one_line) {
    before_value();
    text_ += bracket;
    bool inside_one_line = !open_.empty() && open_.back().one_line;
    open_.push_back({0, one_line || inside_one_line});
}

void JsonWriter::close(char bracket) {
    Open closed = open_.back();
    open_.pop_back();
    if (closed.values > 0 && !closed.one_line) new_line();
    text_ += bracket;
    if (open_.empty()) text_ += '\n';
}

// A member's value follows its key; anything else comes after a comma unless it is the
// first in its array or object, on a line of its own unless they are on one line.
void JsonWriter::before_value() {
    if (after_key_) {
        after_key_ = false;
        return;
    }
    if (open_.empty()) return;
    Open& inside = open_.back();
    if (inside.values++ > 0) text_ += inside.one_line ? ", " : ",";
    if (!inside.one_line) new_line();
}

void JsonWriter::escaped_byte(unsigned char byte) {
    if (byte == '"' || byte == '\\') {
        text_ += '\\';
        text_ += static_cast<char>(byte);
    } else if (is_control_code(byte)) {
        char code[8];
        std::snprintf(code, sizeof code, "\\u%04X", static_cast<unsigned>(byte));
        text_ += code;
    } else {
        text_ += static_cast<char>(byte);
    }
}

void JsonWriter::new_line() {
    text_ += '\n';
    text_.append(2 * open_.size(), ' ');
}
