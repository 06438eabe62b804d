// The procedure file's one writer: text in, CR LF lines out through a 64 KiB buffer.
#include "generator/writer.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "files/files.h"

bool OutputFileSink::write(const char* data, std::size_t size) { return file_.write(data, size); }

// Line feeds found by the C library's block search, the runs between them copied whole.
void ProcedureWriter::write_lines(std::string_view text) {
    while (!text.empty()) {
        const void* line_feed = std::memchr(text.data(), '\n', text.size());
        if (line_feed == nullptr) {
            write_run(text);
            return;
        }
        std::size_t run = static_cast<std::size_t>(static_cast<const char*>(line_feed) - text.data());
        write_run(text.substr(0, run));
        end_line();
        text.remove_prefix(run + 1);
    }
}

// More than the buffer has room for: filled and drained as often as it takes. After a
// failure drain() only empties the buffer, so nothing more reaches the sink.
void ProcedureWriter::write_long_run(std::string_view text) {
    while (!text.empty()) {
        if (left() == 0) drain();
        std::size_t take = std::min(text.size(), left());
        std::memcpy(end_, text.data(), take);
        end_ += take;
        text.remove_prefix(take);
    }
}

bool ProcedureWriter::flush() {
    drain();
    return !failed_;
}

// After the first failure nothing more reaches the sink: the file is lost anyway, and
// a later write that happened to succeed would leave a hole in it.
void ProcedureWriter::drain() {
    std::size_t used = static_cast<std::size_t>(end_ - buffer_);
    if (used > 0 && !failed_ && !sink_.write(buffer_, used)) {
        failed_ = true;
        error_ = errno;
    }
    end_ = buffer_;
}
