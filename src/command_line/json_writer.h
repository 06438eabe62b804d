// JSON written by hand as it is built: arrays, objects, strings and numbers, indented
// two blanks a level (or a whole object on one line), in UTF-8 with every control code
// as \u00XX.
#pragma once

#include <string>
#include <string_view>
#include <vector>

class JsonWriter {
public:
    enum class Layout { kIndented, kOneLine };

    // An array or object on one line holds everything inside it on that line.
    void begin_array(Layout layout = Layout::kIndented);
    void end_array();
    void begin_object(Layout layout = Layout::kIndented);
    void end_object();
    // The name of the next object member: ASCII, written as it stands.
    void key(std::string_view name);

    // A byte that is no UTF-8 becomes U+FFFD.
    void string(std::string_view utf8);
    // Text held in code page 437, turned into UTF-8.
    void cp437_string(std::string_view cp437);
    void number(unsigned long value);
    void null();
    void boolean(bool value);

    // The text so far; once the outermost value is closed, a whole JSON text and its
    // line end.
    const std::string& text() const { return text_; }

private:
    struct Open {
        int values = 0;  // written so far in this array or object
        bool one_line = false;
    };

    void open(char bracket, bool one_line);
    void close(char bracket);
    void before_value();
    void escaped_byte(unsigned char byte);
    void new_line();

    std::string text_;
    std::vector<Open> open_;  // the arrays and objects not yet closed, outermost first
    bool after_key_ = false;
};
