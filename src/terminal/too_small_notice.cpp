// The too-small notice as lines, decided without curses.
#include "terminal/too_small_notice.h"

#include "ui/screen.h"

namespace {

// Each line as long as the width allows, broken at the blank before the word that
// would not fit; a word wider than the line fills whole lines of its own.
std::vector<std::string> wrap_at_blanks(const std::string& text, std::size_t width) {
    std::vector<std::string> lines;
    std::string line;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find(' ', at);
        if (end == std::string::npos) end = text.size();
        std::string word = text.substr(at, end - at);
        at = end + 1;
        if (word.empty()) continue;
        if (!line.empty() && line.size() + 1 + word.size() > width) {
            lines.push_back(line);
            line.clear();
        }
        if (!line.empty()) line += ' ';
        line += word;
        while (line.size() > width) {
            lines.push_back(line.substr(0, width));
            line.erase(0, width);
        }
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

}  // namespace

std::vector<std::string> too_small_notice(int columns, int rows) {
    std::string notice = "Scriblet needs a terminal of at least " + std::to_string(kScreenColumns) +
                         " columns and " + std::to_string(kScreenRows) + " rows; this one has " +
                         std::to_string(columns) + " columns and " + std::to_string(rows) +
                         " rows. Please make it larger.";
    std::vector<std::string> lines =
        wrap_at_blanks(notice, static_cast<std::size_t>(columns > 0 ? columns : 1));
    if (rows >= 0 && lines.size() > static_cast<std::size_t>(rows)) lines.resize(static_cast<std::size_t>(rows));
    return lines;
}
