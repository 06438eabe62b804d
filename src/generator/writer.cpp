// The procedure file's one writer: text in, CR LF lines out through a 64 KiB buffer.
#include "generator/writer.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "files/files.h"

bool OutputFileSink::write(const char* data, std::size_t size) { return file_.write(data, size); }

void ProcedureWriter::write_output(std::string_view text) {
    // Most pieces are a few characters long: byte by byte is quicker than a search.
    constexpr std::size_t kShortPiece = 16;
    if (text.size() < kShortPiece) {
        for (char c : text) {
            if (failed_) return;
            if (c == '\n') put('\r');
            put(c);
        }
        return;
    }
    while (!failed_ && !text.empty()) {
        std::size_t line_feed = text.find('\n');
        std::size_t run = line_feed == std::string_view::npos ? text.size() : line_feed;
        // The characters before the line feed go over in as few copies as the buffer allows.
        const char* from = text.data();
        std::size_t left = run;
        while (left > 0) {
            if (used_ == sizeof buffer_) {
                drain();
                if (failed_) return;
            }
            std::size_t take = std::min(left, sizeof buffer_ - used_);
            std::memcpy(buffer_ + used_, from, take);
            used_ += take;
            from += take;
            left -= take;
        }
        if (line_feed == std::string_view::npos) return;
        put('\r');
        put('\n');
        text.remove_prefix(line_feed + 1);
    }
}

bool ProcedureWriter::flush() {
    drain();
    return !failed_;
}

// After the first failure nothing more reaches the sink: the file is lost anyway, and
// a later write that happened to succeed would leave a hole in it.
void ProcedureWriter::drain() {
    if (used_ > 0 && !failed_ && !sink_.write(buffer_, used_)) {
        failed_ = true;
        error_ = errno;
    }
    used_ = 0;
}
