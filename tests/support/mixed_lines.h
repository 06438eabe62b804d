// Format-file text for the readers' tests: lines of every length up to three reads, of
// bytes that matter to the readers (stop letters, blanks, CR, NUL, @), each ending in
// CR LF, LF or a lone CR, so that line ends fall on every offset of a reader's blocks.
#pragma once

#include <cstddef>
#include <string>

#include "format/format_reader.h"

// `size` bytes of such lines, the same for the same seed.
inline std::string mixed_lines(std::size_t size, unsigned seed) {
    std::string bytes;
    auto next = [&seed](unsigned range) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % range;
    };
    const char alphabet[] = {'a', 'G', 'S', ' ', '\r', '\0', '@'};
    const char* const ends[] = {"\r\n", "\n", "\r"};
    while (bytes.size() < size) {
        unsigned length = next(3 * kFormatReadMax);
        for (unsigned i = 0; i < length; ++i) bytes += alphabet[next(sizeof alphabet)];
        bytes += ends[next(3)];
    }
    bytes.resize(size);
    return bytes;
}
