// The procedure file's bytes in tests and fuzz targets: a sink that keeps them, and
// expected text written with plain line feeds turned into the file's CR LF.
#pragma once

#include <string>
#include <string_view>

#include "generator/writer.h"

struct StringSink final : OutputSink {
    bool write(const char* data, std::size_t size) override {
        bytes.append(data, size);
        return true;
    }
    std::string bytes;
};

// Expected text is written with "\n"; the file has CR LF.
inline std::string crlf(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}
