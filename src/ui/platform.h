// What the program needs of the machine it runs on: the start-up prompt, the full
// screen, and standard output and error. The terminal gives the real one; tests a script.
// Made before the program starts, a platform sets the grid's video mode.
#pragma once

#include "ui/screen.h"

class Platform {
public:
    virtual ~Platform() = default;
    // The prompt backend for the name prompt (on the shell's own screen), or nullptr
    // when there is no terminal to ask on. end_prompt leaves the line as typed.
    virtual Backend* begin_prompt() = 0;
    virtual void end_prompt() = 0;
    // The full-screen backend, or nullptr (with the reason on standard error).
    virtual Backend* begin_screen() = 0;
    virtual void end_screen() = 0;
    // Standard output; false, errno saying why, when the text could not all be written.
    virtual bool print(const char* text) = 0;
    virtual void print_error(const char* text) = 0;  // standard error
};
