// The terminal's bytes and modes: writes that finish, and the one raw mode that both
// the prompt and the full screen read keys in.
#pragma once

#include <termios.h>

#include <cstddef>
#include <string_view>

// Writes every byte, again after an interruption, and stops at the first failure
// (there is nobody to tell). Safe in a signal handler.
void write_all(int fd, const char* bytes, std::size_t length);
inline void write_all(int fd, std::string_view bytes) { write_all(fd, bytes.data(), bytes.size()); }

// Turns modes into the program's and sets them on standard input at once, so keys
// typed ahead stay queued: keys one at a time and unechoed, flow control off so
// Ctrl+S and Ctrl+Q are keys, Enter read as it is sent; interrupt, suspend and quit
// keep their signals. false when the terminal refuses them.
bool enter_raw_mode(termios& modes);
