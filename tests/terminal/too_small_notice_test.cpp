// The notice of a terminal too small: broken at blanks to the terminal's width, never
// in a word that fits a line, and no longer than the terminal.
#include "terminal/too_small_notice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

std::string joined(const Lines& lines) {
    std::string text;
    for (const std::string& line : lines) text += (text.empty() ? "" : " ") + line;
    return text;
}

TEST(TooSmallNotice, BreaksAtBlanks) {
    struct Case {
        int columns;
        int rows;
        Lines expected;
    };
    const Case cases[] = {
        {79, 25,
         {"Scriblet needs a terminal of at least 80 columns and 25 rows; this one has 79",
          "columns and 25 rows. Please make it larger."}},
        {30, 25,
         {"Scriblet needs a terminal of", "at least 80 columns and 25", "rows; this one has 30 columns",
          "and 25 rows. Please make it", "larger."}},
        // Fewer rows than lines: what fits.
        {30, 2, {"Scriblet needs a terminal of", "at least 80 columns and 25"}},
        // A word wider than the terminal is cut where the line ends.
        {5, 3, {"Scrib", "let", "needs"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(too_small_notice(c.columns, c.rows), c.expected) << c.columns << "x" << c.rows;
}

// At every width that holds its longest word the notice is the same words, each line
// within the width.
TEST(TooSmallNotice, EveryWidthKeepsTheWordsWhole) {
    const std::string whole = joined(too_small_notice(200, 25));
    for (int columns = 9; columns < 80; ++columns) {
        const Lines lines = too_small_notice(columns, 25);
        for (const std::string& line : lines)
            EXPECT_LE(line.size(), static_cast<std::size_t>(columns)) << columns << ": " << line;
        std::string same_words = joined(too_small_notice(columns, 25));
        same_words.replace(same_words.find("has " + std::to_string(columns)), 4 + std::to_string(columns).size(),
                           "has 200");
        EXPECT_EQ(same_words, whole) << columns;
    }
}

}  // namespace
