// The format-file reader: one block at a time, its pieces handed out as views where they
// lie.
#include "format/format_reader.h"

#include <cstring>

namespace {

constexpr char kCtrlZ = 26;  // the text-mode end of file

}  // namespace

std::span<char> FileBlocks::next(std::string_view carried) {
    char* block = bytes_ + kCarriedMax;
    char* start = block - carried.size();
    std::memmove(start, carried.data(), carried.size());
    std::size_t got = 0;
    if (!done_) {
        got = std::fread(block, 1, kReadBytes, file_);
        done_ = got < kReadBytes;  // end of file or a read error: either way the end
    }
    std::memset(block + got, 0, kReadableAfter);
    return {start, carried.size() + got};
}

FormatReader::FormatReader(FormatSource source)
    : own_(source.file()), blocks_(source.blocks() != nullptr ? *source.blocks() : own_) {
    if (source.file() == nullptr && source.blocks() == nullptr) file_done_ = true;
}

// Takes the next block, with what is not handed out yet carried in front of it; a
// Ctrl-Z in it ends the file there. false when nothing more came.
bool FormatReader::fill() {
    if (file_done_) return false;
    std::size_t carried = static_cast<std::size_t>(end_ - start_);
    std::span<char> block = blocks_.next({start_, carried});
    start_ = block.data();
    end_ = start_ + block.size();
    char* read = start_ + carried;
    if (read == end_) {
        file_done_ = true;
        return false;
    }
    if (void* ctrl_z = std::memchr(read, kCtrlZ, static_cast<std::size_t>(end_ - read))) {
        end_ = static_cast<char*>(ctrl_z);
        file_done_ = true;
    }
    return true;
}
