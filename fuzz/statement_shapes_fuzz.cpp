// Every line of the input read both ways: a line the plain shapes' one pass takes must
// come out as the very statement the general parser makes of it, each view where the
// general parser puts it, whatever an earlier line left in the statement.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "format/format_statements.h"
#include "statement_difference.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    while (!input.empty()) {
        std::size_t end = input.find('\n');
        // A copy of its own, so a read past the bytes it may read is caught.
        PaddedLine padded(input.substr(0, end));
        std::string_view line = padded.view();
        input.remove_prefix(end == std::string_view::npos ? input.size() : end + 1);
        FormatStatement plain = statement_left_over(), full = statement_left_over();
        plain.line = full.line = 7;
        if (!parse_plain_line(line, plain)) continue;
        std::string shown(line);
        if (!parse_line_in_full(line, full)) {
            std::fprintf(stderr, "taken by the plain shapes, continued by the general parser: %s\n", shown.c_str());
            std::abort();
        }
        std::string difference = statement_difference(plain, full);
        if (!difference.empty()) {
            std::fprintf(stderr, "%s\n%s\n", shown.c_str(), difference.c_str());
            std::abort();
        }
    }
    return 0;
}
