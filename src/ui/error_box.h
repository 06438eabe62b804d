// The error box: heading, one line of text, a bell, and a key to go on.
#pragma once

constexpr int kErrorTextMax = 73;  // a longer text is cut to its first 73 characters

void show_error(const char* text);
