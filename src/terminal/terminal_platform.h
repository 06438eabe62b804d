// The machine the interactive program runs on: this process's terminal, its
// standard output and error.
#pragma once

#include <memory>
#include <string>

#include "ui/platform.h"
#include "terminal/curses_backend.h"
#include "terminal/key_reader.h"
#include "terminal/prompt_backend.h"

class TerminalPlatform final : public Platform {
public:
    TerminalPlatform();
    ~TerminalPlatform() override;

    Backend* begin_prompt() override;
    void end_prompt() override;
    Backend* begin_screen() override;
    void end_screen() override;
    bool print(const char* text) override;
    void print_error(const char* text) override;

private:
    // colours false: none sent at all (NO_COLOR). esc_delay_ms: from ESCDELAY.
    TerminalPlatform(const TerminalKind& kind, bool colours, int esc_delay_ms);
    // The keyboard is gone: the terminal back as it was, status 1.
    [[noreturn]] void input_ended();

    bool utf8_;
    KeyReader keys_;
    PromptBackend prompt_;
    CursesBackend screen_;
    bool screen_up_ = false;
    std::string held_errors_;  // written once the full screen is down
};
