// What the fuzz targets of the procedure writers share: a sink that fills up as a disk
// would, and text from the input put into a fixed setting.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

#include "generator/writer.h"

// Takes bytes up to a limit, then refuses everything, as a full disk would.
struct LimitedSink final : OutputSink {
    explicit LimitedSink(std::size_t limit) : limit(limit) {}
    bool write(const char* data, std::size_t size) override {
        if (refused || bytes.size() + size > limit) {
            refused = true;
            ++writes_after_refusal;
            return false;
        }
        bytes.append(data, size);
        return true;
    }
    std::size_t limit;
    bool refused = false;
    int writes_after_refusal = 0;
    std::string bytes;
};

// The sink's limit from one input byte: mostly none, one time in eight a few kilobytes.
inline std::size_t sink_limit(unsigned byte) { return byte < 32 ? byte * 97 : SIZE_MAX; }

// As much of the text as the setting holds, NUL-ended.
inline void copy_text(char* to, std::size_t room, const std::string& text) {
    std::size_t length = text.size() < room - 1 ? text.size() : room - 1;
    std::memcpy(to, text.data(), length);
    to[length] = '\0';
}
