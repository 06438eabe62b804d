// The format-file reader: one block buffer, its pieces handed out as views where they lie.
#include "format/format_reader.h"

#include <cstring>

namespace {

constexpr char kCtrlZ = 26;  // the text-mode end of file

}  // namespace

FormatReader::FormatReader(std::FILE* file) : file_(file) {
    if (file_ == nullptr) file_done_ = true;
}

// Reads the next block behind what is not handed out yet; a Ctrl-Z in it ends the file
// there. false when nothing more can come.
bool FormatReader::fill() {
    if (file_done_) return false;
    if (start_ > 0) {
        std::memmove(buffer_, buffer_ + start_, end_ - start_);
        end_ -= start_;
        start_ = 0;
    }
    std::size_t room = sizeof buffer_ - end_;
    std::size_t got = std::fread(buffer_ + end_, 1, room, file_);
    if (got < room) file_done_ = true;  // end of file or a read error: either way the end
    if (const void* ctrl_z = std::memchr(buffer_ + end_, kCtrlZ, got)) {
        got = static_cast<std::size_t>(static_cast<const char*>(ctrl_z) - (buffer_ + end_));
        file_done_ = true;
    }
    end_ += got;
    return true;
}

// A piece holds no line feed but its last character, so the only CR LF that text mode
// turns into LF is the one that ends it: its CR becomes the LF in place, and nothing
// else of the block is moved.
bool FormatReader::next(std::string_view& piece) {
    for (;;) {
        char* at = buffer_ + start_;
        std::size_t available = end_ - start_;
        // One byte more than a read holds: a piece of kFormatReadMax ends in CR LF there.
        std::size_t span = available < kFormatReadMax + 1 ? available : kFormatReadMax + 1;
        std::size_t length = 0;  // the piece as read, in the file's bytes
        std::size_t shown = 0;   // the piece once its CR LF is LF
        if (const void* line_feed = std::memchr(at, '\n', span)) {
            length = static_cast<std::size_t>(static_cast<const char*>(line_feed) - at) + 1;
            shown = length >= 2 && at[length - 2] == '\r' ? length - 1 : length;
        }
        if (shown == 0 || shown > kFormatReadMax) {
            // No line end within one read: a full read, once the byte after it is known
            // (a CR there may still be half of a CR LF), else the rest at the file's end.
            if (available <= kFormatReadMax && fill()) continue;
            if (available == 0) return false;
            length = shown = available < kFormatReadMax ? available : kFormatReadMax;
        } else if (shown < length) {
            at[length - 2] = '\n';
        }
        piece = std::string_view(at, shown);
        start_ += length;
        return true;
    }
}
