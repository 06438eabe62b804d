// Keeping the terminal safe: the shell's modes saved before anything changes them,
// the bytes that undo the program's changes, and the signal handlers that use them.
#pragma once

#include <termios.h>

// Saves the modes of the terminal on standard input (when there is one), installs the
// ending guard with restore_terminal as its first hook, and the handlers for the
// stopping and resizing signals. Call once, before any backend starts: curses leaves
// alone the signals it finds handled.
void install_terminal_guard();

// The shell's modes as saved at start; false when standard input is no terminal.
bool shell_modes(termios& modes);

// The terminal now runs in the program's modes; reset holds the bytes that undo what
// the backend has sent (prepared here, outside any handler, at most 511 bytes).
void terminal_taken(const termios& program_modes, const char* reset);
// A new reset for the backend in use (the line backend's changes as it draws).
void set_terminal_reset(const char* reset);
// The backend has given the terminal back itself: nothing is left to undo.
void terminal_given_back();

// Writes the reset bytes and puts the shell's modes back, once: later calls do
// nothing until the terminal is taken again. Safe in a signal handler.
void restore_terminal();

// Set by the handlers, taken (and cleared) by the backend waiting for a key: the
// window changed size; the program was stopped and has come back.
bool take_resize_request();
bool take_resume_request();
