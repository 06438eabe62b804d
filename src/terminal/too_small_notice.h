// The notice shown in place of the grid while the terminal is smaller than 80 x 25.
#pragma once

#include <string>
#include <vector>

// The notice's lines for a terminal of this size: broken at blanks to its width (a word
// longer than a line is cut), as many as it has rows.
std::vector<std::string> too_small_notice(int columns, int rows);
