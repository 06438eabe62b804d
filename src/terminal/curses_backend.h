// The full screen: the grid drawn through curses on the terminal's alternate screen.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "terminal/key_reader.h"
#include "ui/screen.h"

// What the terminal named by TERM can do, asked before anything is shown.
struct TerminalKind {
    bool known = false;        // TERM is set and described
    bool addressable = false;  // it can place the cursor
    int colours = 0;
    // The bytes that make the cursor an underline or a block, and back to the
    // terminal's own; empty when it cannot say.
    std::string underline_cursor;
    std::string block_cursor;
    std::string usual_cursor;
};
TerminalKind describe_terminal(const char* term);

class CursesBackend : public Backend {
public:
    // colours false: the terminal's colours are never started, as on one without them.
    CursesBackend(KeyReader& keys, bool utf8, bool colours, std::function<void()> input_ended);
    ~CursesBackend() override;
    CursesBackend(const CursesBackend&) = delete;
    CursesBackend& operator=(const CursesBackend&) = delete;

    // Starts curses; false with the reason in why when it cannot.
    bool begin(std::string& why);
    // The terminal as the shell had it, the alternate screen left.
    void end();

    void present() override;
    KeyCode next_key() override;
    void bell() override;

    struct State;

private:
    bool idle(bool key_ready);
    void draw();

    KeyReader& keys_;
    bool utf8_;
    bool colours_;
    std::function<void()> input_ended_;
    std::unique_ptr<State> state_;
};
