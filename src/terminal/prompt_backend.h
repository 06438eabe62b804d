// The start-up name prompt on the shell's own screen: the grid's rows from row 0 shown
// as one logical line, redrawn in place, so the prompt and the typed name stay in the
// scrollback like any command's prompt.
#pragma once

#include <functional>
#include <string>

#include "terminal/key_reader.h"
#include "ui/screen.h"

class PromptBackend : public Backend {
public:
    // input_ended is called when the keyboard is gone; it does not return.
    PromptBackend(KeyReader& keys, bool utf8, std::function<void()> input_ended)
        : keys_(keys), utf8_(utf8), input_ended_(std::move(input_ended)) {}

    // The bytes for an underline cursor (overwrite), a block (insert) and the
    // terminal's own; left empty, the cursor keeps its look.
    void set_cursor_styles(std::string underline, std::string block, std::string usual) {
        underline_cursor_ = std::move(underline);
        block_cursor_ = std::move(block);
        usual_cursor_ = std::move(usual);
    }

    // Raw mode, the terminal's signal keys still on; false when there is no terminal.
    bool begin();
    // The cursor at the end of the line, the shell's modes back.
    void end();

    void present() override;
    KeyCode next_key() override;
    void bell() override;

private:
    void draw();
    bool idle(bool key_ready);

    KeyReader& keys_;
    bool utf8_;
    std::function<void()> input_ended_;
    bool active_ = false;
    bool draw_put_off_ = false;
    // Where the terminal's cursor stands: rows below the line's first row, and the
    // line's last row.
    int cursor_row_ = 0;
    int last_row_ = 0;
    int length_ = 0;  // cells in the line as last drawn
    std::string output_;
    std::string underline_cursor_;
    std::string block_cursor_;
    std::string usual_cursor_;
    const std::string* shown_cursor_ = nullptr;  // the style last sent
};
