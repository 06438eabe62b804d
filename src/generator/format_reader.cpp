// The format-file reader: one block buffer, translated in place, handed out as views.
#include "generator/format_reader.h"

#include <cstring>

namespace {

constexpr char kCtrlZ = 26;  // the text-mode end of file

}  // namespace

FormatReader::FormatReader(std::FILE* file) : file_(file) {
    if (file_ == nullptr) file_done_ = true;
}

// Translates the bytes from stop_ to raw_end_ in place: CR LF becomes LF and Ctrl-Z
// ends the file. A CR as the last byte read is held back until the byte after it is
// known, unless the file has ended, where it stays as it is.
void FormatReader::translate() {
    std::size_t in = stop_;
    if (const void* end = std::memchr(buffer_ + in, kCtrlZ, raw_end_ - in)) {
        raw_end_ = static_cast<const char*>(end) - buffer_;
        file_done_ = true;
    }
    std::size_t out = in;
    while (in < raw_end_) {
        const void* found = std::memchr(buffer_ + in, '\r', raw_end_ - in);
        std::size_t cr = found ? static_cast<const char*>(found) - buffer_ : raw_end_;
        if (out != in) std::memmove(buffer_ + out, buffer_ + in, cr - in);
        out += cr - in;
        in = cr;
        if (in == raw_end_) break;
        if (in + 1 == raw_end_ && !file_done_) break;  // the next block decides
        if (in + 1 == raw_end_ || buffer_[in + 1] != '\n') buffer_[out++] = '\r';
        ++in;
    }
    // What is left (at most the held-back CR) moves down behind the translated text.
    std::size_t held = raw_end_ - in;
    if (held > 0 && in != out) std::memmove(buffer_ + out, buffer_ + in, held);
    stop_ = out;
    raw_end_ = out + held;
}

// Reads the next block behind what is not handed out yet. false when nothing was added.
bool FormatReader::fill() {
    if (file_done_) return false;
    if (start_ > 0) {
        std::memmove(buffer_, buffer_ + start_, raw_end_ - start_);
        stop_ -= start_;
        raw_end_ -= start_;
        start_ = 0;
    }
    std::size_t room = sizeof buffer_ - raw_end_;
    std::size_t got = std::fread(buffer_ + raw_end_, 1, room, file_);
    if (got < room) file_done_ = true;  // end of file or a read error: either way the end
    raw_end_ += got;
    translate();
    return true;
}

bool FormatReader::next(std::string_view& piece) {
    for (;;) {
        std::size_t available = stop_ - start_;
        std::size_t span = available < kFormatReadMax ? available : kFormatReadMax;
        const void* line_feed = std::memchr(buffer_ + start_, '\n', span);
        std::size_t length = 0;
        if (line_feed != nullptr)
            length = static_cast<const char*>(line_feed) - (buffer_ + start_) + 1;
        else if (span == kFormatReadMax)
            length = span;
        else if (!fill()) {
            if (available == 0) return false;
            length = available;  // the last line, without its line feed
        } else
            continue;
        piece = std::string_view(buffer_ + start_, length);
        start_ += length;
        return true;
    }
}
