// Reads a format file as the text-mode line reader did: CR LF is read as LF, a lone CR
// stays, Ctrl-Z ends the file, and a line longer than one read arrives in pieces.
#pragma once

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <span>
#include <string_view>

constexpr std::size_t kFormatReadMax = 1022;  // characters per read, line feed included

// Blocks of a format file, each with room before its bytes for what its reader carries
// over from the block before (the start of a piece cut from both), and bytes after them
// a block search may read.
class FormatBlocks {
public:
    // The room before a block's bytes: more than the reader ever carries, a read.
    static constexpr std::size_t kCarriedMax = 1024;
    static_assert(kCarriedMax > kFormatReadMax);
    // How many bytes after a block's may be read; they hold 0.
    static constexpr std::size_t kReadableAfter = 16;

    virtual ~FormatBlocks() = default;
    // The next block with `carried` (at most kCarriedMax bytes, the end of the block
    // before, which is then given back) copied in front of its bytes: the bytes from
    // the first carried one to the block's end. Nothing past the carried ones at the
    // end of the file or after a failed read; not asked for more after that.
    virtual std::span<char> next(std::string_view carried) = 0;
};

// A file's blocks as the reader reads them itself, into a block of its own.
class FileBlocks final : public FormatBlocks {
public:
    explicit FileBlocks(std::FILE* file) : file_(file), done_(file == nullptr) {}
    FileBlocks(const FileBlocks&) = delete;
    FileBlocks& operator=(const FileBlocks&) = delete;
    std::span<char> next(std::string_view carried) override;

private:
    static constexpr std::size_t kReadBytes = 1 << 16;
    std::FILE* file_;
    bool done_;  // a short read seen: the end of the file, or a read error
    // Only the bytes a block search reads past the end are ever set without a read.
    char bytes_[kCarriedMax + kReadBytes + kReadableAfter];
};

// What a format file's reader reads: the file itself, or its blocks as something
// ahead of the reader fills them. Either one is a source where a source is asked for.
class FormatSource {
public:
    FormatSource(std::FILE* file) : file_(file) {}
    FormatSource(FormatBlocks& blocks) : blocks_(&blocks) {}
    std::FILE* file() const { return file_; }
    FormatBlocks* blocks() const { return blocks_; }

private:
    std::FILE* file_ = nullptr;
    FormatBlocks* blocks_ = nullptr;
};

class FormatReader {
public:
    explicit FormatReader(FormatSource source);
    FormatReader(const FormatReader&) = delete;
    FormatReader& operator=(const FormatReader&) = delete;

    // How many bytes after a piece may be read with it (what they hold counts for
    // nothing), so that a piece can be searched in whole blocks.
    static constexpr std::size_t kReadableAfter = FormatBlocks::kReadableAfter;

    // The next piece: at most kFormatReadMax characters, ending after its line feed
    // when it has one. The view stays valid until the next call, and kReadableAfter
    // bytes after it may be read too. false at the end. Here, so that a reader of
    // pieces has it without a call.
    bool next(std::string_view& piece);

    // The same in two steps, for a reader that finds the line feed in a search of its
    // own: the bytes the next piece is cut from (at most one read and the byte after
    // it, with kReadableAfter bytes after them readable), then the piece that the line
    // feed at `line_feed` of them ends (their size for none). kSearchAgain: the end of
    // the piece is not known yet, more was read, and ahead() has changed.
    enum class Cut { kPiece, kSearchAgain, kEnd };
    std::string_view ahead() const {
        std::size_t available = static_cast<std::size_t>(end_ - start_);
        // One byte more than a read holds: a piece of kFormatReadMax ends in CR LF there.
        return {start_, available < kFormatReadMax + 1 ? available : kFormatReadMax + 1};
    }
    Cut cut(std::size_t line_feed, std::string_view& piece);

private:
    bool fill();

    FileBlocks own_;        // the file's blocks when it is read here
    FormatBlocks& blocks_;  // own_, or those of the source
    bool file_done_ = false;  // end of file, Ctrl-Z or a read error seen
    // In the block being cut, which has kReadableAfter readable bytes after its end.
    char* start_ = nothing_read_;  // first byte not yet handed out
    char* end_ = nothing_read_;    // end of the bytes read, up to a Ctrl-Z
    static inline char nothing_read_[kReadableAfter] = {};  // before the first block
};

// A piece holds no line feed but its last character, so the only CR LF that text mode
// turns into LF is the one that ends it: its CR becomes the LF in place, and nothing
// else of the block is moved.
inline FormatReader::Cut FormatReader::cut(std::size_t line_feed, std::string_view& piece) {
    char* at = start_;
    std::size_t available = static_cast<std::size_t>(end_ - start_);
    std::size_t length = 0;  // the piece as read, in the file's bytes
    std::size_t shown = 0;   // the piece once its CR LF is LF
    if (line_feed < ahead().size()) {
        length = line_feed + 1;
        shown = length >= 2 && at[length - 2] == '\r' ? length - 1 : length;
    }
    if (shown == 0 || shown > kFormatReadMax) {
        // No line end within one read: a full read, once the byte after it is known
        // (a CR there may still be half of a CR LF), else the rest at the file's end.
        if (available <= kFormatReadMax && fill()) return Cut::kSearchAgain;
        if (available == 0) return Cut::kEnd;
        at = start_;  // where fill() carried them
        length = shown = available < kFormatReadMax ? available : kFormatReadMax;
    } else if (shown < length) {
        at[length - 2] = '\n';
    }
    piece = std::string_view(at, shown);
    start_ += length;
    return Cut::kPiece;
}

inline bool FormatReader::next(std::string_view& piece) {
    for (;;) {
        std::string_view bytes = ahead();
        const void* line_feed = std::memchr(bytes.data(), '\n', bytes.size());
        Cut cut = this->cut(line_feed == nullptr ? bytes.size()
                                                 : static_cast<std::size_t>(static_cast<const char*>(line_feed) - bytes.data()),
                            piece);
        if (cut != Cut::kSearchAgain) return cut == Cut::kPiece;
    }
}
