// The ending guard: whichever signal ends the program, the clean-up hooks run first
// (the terminal put back, a half-written file removed), then the signal ends the
// process as it would have, so the caller sees the real cause.
#pragma once

#include <pthread.h>

// A clean-up hook: called from a signal handler, so it may use only async-signal-safe
// calls, and it must be harmless when there is nothing to clean up or when it runs twice.
using EndingHook = void (*)();

// Installs the handler for every signal that would end the program (the real-time
// ones included) but those it was started with ignored, which stay ignored; and makes
// a closed pipe or a file size limit a failed write rather than an ending. Call once,
// before anything needs cleaning up: curses, for one, leaves alone the signals it
// finds handled.
void install_ending_guard();

// Adds a hook, run after those added before it; a hook already there is not added
// again. There is room for kEndingHookSlots; false when the table is full.
constexpr int kEndingHookSlots = 4;
bool add_ending_hook(EndingHook hook);

// Runs every hook now, for an ending that is no signal (the keyboard gone).
void run_ending_hooks();

// Installs handler for signal_number, with no signal held during it and without
// SA_RESTART, so a wait that the signal interrupts wakes at once.
void set_signal_handler(int signal_number, void (*handler)(int));

// Starts a thread that takes none of the signals sent to the process: they are the
// main thread's, whose handler runs on the stack set aside for it. Its own faults it
// still takes. false when no thread can be had.
bool start_guarded_thread(pthread_t& thread, void* (*run)(void*), void* argument);
