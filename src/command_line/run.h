// The batch program from its arguments to its exit status.
#pragma once

constexpr int kGenDone = 0;
constexpr int kGenFailed = 1;      // a file could not be read or written, or is refused
constexpr int kGenUsage = 2;        // the arguments, or standard output or error on an input
constexpr int kGenWarnings = 3;    // --check found something

int gen_main(int argc, char** argv);
