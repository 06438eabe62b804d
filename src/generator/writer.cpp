// The procedure file's one writer: text in, CR LF lines out through a 64 KiB buffer.
#include "generator/writer.h"

#include <sys/uio.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "files/files.h"

bool OutputSink::write_blocks(const iovec* blocks, int count) {
    for (int i = 0; i < count; ++i)
        if (!write(static_cast<const char*>(blocks[i].iov_base), blocks[i].iov_len)) return false;
    return true;
}

bool OutputFileSink::write(const char* data, std::size_t size) { return file_.write(data, size); }

bool OutputFileSink::write_blocks(const iovec* blocks, int count) { return file_.write_blocks(blocks, count); }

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
    hand_buffer();
    return !failed_;
}

void ProcedureWriter::give_back() {
    end_ = buffer_;
    hand_buffer();
}

// After the first failure nothing more reaches the sink: the file is lost anyway, and
// a later write that happened to succeed would leave a hole in it.
void ProcedureWriter::drain() {
    hand_buffer();
    if (!failed_) use_sink_block();
}

void ProcedureWriter::hand_buffer() {
    std::size_t used = failed_ ? 0 : static_cast<std::size_t>(end_ - buffer_);
    bool handed = true;
    if (sink_block_) handed = sink_.hand_block(buffer_, used);
    else if (used > 0) handed = sink_.write(buffer_, used);
    if (!handed) fail(errno);
    sink_block_ = false;
    buffer_ = own_;
    end_ = own_;
    limit_ = own_ + kBlockBytes;
}

void ProcedureWriter::use_sink_block() {
    if (char* block = sink_.take_block()) {
        sink_block_ = true;
        buffer_ = block;
        end_ = block;
        limit_ = block + kBlockBytes;
    }
}
