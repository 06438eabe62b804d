// Reads a format file as the text-mode line reader did: CR LF is read as LF, a lone CR
// stays, Ctrl-Z ends the file, and a line longer than one read arrives in pieces.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string_view>

#include "byte_blocks.h"

constexpr std::size_t kFormatReadMax = 1022;  // characters per read, line feed included

class FormatReader {
public:
    explicit FormatReader(std::FILE* file);
    FormatReader(const FormatReader&) = delete;
    FormatReader& operator=(const FormatReader&) = delete;

    // The next piece: at most kFormatReadMax characters, ending after its line feed
    // when it has one. The view stays valid until the next call, and a block of bytes
    // after it may be read too (what they hold counts for nothing). false at the end.
    bool next(std::string_view& piece) {
        std::size_t none;
        return next(piece, [](ByteBlock) { return BlockMarks{}; }, none);
    }
    // The same, and from the same search: `marked`, the first of the piece's bytes
    // that `marks` (a test of a block, as find_marked takes) marks, or npos. Bytes are
    // tested as read, before a CR LF is made LF, so the test must not mark a CR.
    template <typename Marks>
    bool next(std::string_view& piece, Marks marks, std::size_t& marked);

private:
    static constexpr std::size_t kBufferBytes = 1 << 16;

    bool fill();

    std::FILE* file_;
    bool file_done_ = false;  // end of file, Ctrl-Z or a read error seen
    std::size_t start_ = 0;   // first byte not yet handed out
    std::size_t end_ = 0;     // end of the bytes read, up to a Ctrl-Z
    // A block more than is read into it, so that a piece is searched in whole blocks;
    // bytes past the end are searched but never counted, and are 0 until read.
    alignas(kBlockBytes) char buffer_[kBufferBytes + kBlockBytes] = {};
};

// A piece holds no line feed but its last character, so the only CR LF that text mode
// turns into LF is the one that ends it: its CR becomes the LF in place, and nothing
// else of the block is moved. Here, so that a reader of pieces has it without a call.
template <typename Marks>
bool FormatReader::next(std::string_view& piece, Marks marks, std::size_t& marked) {
    for (;;) {
        char* at = buffer_ + start_;
        std::size_t available = end_ - start_;
        // One byte more than a read holds: a piece of kFormatReadMax ends in CR LF there.
        std::size_t span = available < kFormatReadMax + 1 ? available : kFormatReadMax + 1;
        std::size_t length = 0;  // the piece as read, in the file's bytes
        std::size_t shown = 0;   // the piece once its CR LF is LF
        std::size_t first = std::string_view::npos;
        for (std::size_t block = 0; block < span; block += kBlockBytes) {
            ByteBlock bytes = load_block(at + block);
            std::uint32_t found = mark_bits(marks(bytes));
            if (first == std::string_view::npos && found != 0) first = block + lowest_mark(found);
            std::uint32_t line_feeds = mark_bits(bytes == byte_of('\n'));
            if (line_feeds == 0) continue;
            length = block + lowest_mark(line_feeds) + 1;
            if (length <= span) shown = length >= 2 && at[length - 2] == '\r' ? length - 1 : length;
            break;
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
        marked = first < shown ? first : std::string_view::npos;
        start_ += length;
        return true;
    }
}
