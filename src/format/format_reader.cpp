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
    std::size_t room = kReadBytes - end_;
    std::size_t got = std::fread(buffer_ + end_, 1, room, file_);
    if (got < room) file_done_ = true;  // end of file or a read error: either way the end
    if (const void* ctrl_z = std::memchr(buffer_ + end_, kCtrlZ, got)) {
        got = static_cast<std::size_t>(static_cast<const char*>(ctrl_z) - (buffer_ + end_));
        file_done_ = true;
    }
    end_ += got;
    return true;
}
