// Reads a format file as the text-mode line reader did: CR LF is read as LF, a lone CR
// stays, Ctrl-Z ends the file, and a line longer than one read arrives in pieces.
#pragma once

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string_view>

constexpr std::size_t kFormatReadMax = 1022;  // characters per read, line feed included

class FormatReader {
public:
    explicit FormatReader(std::FILE* file);
    FormatReader(const FormatReader&) = delete;
    FormatReader& operator=(const FormatReader&) = delete;

    // How many bytes after a piece may be read with it (what they hold counts for
    // nothing), so that a piece can be searched in whole blocks.
    static constexpr std::size_t kReadableAfter = 16;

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
        std::size_t available = end_ - start_;
        // One byte more than a read holds: a piece of kFormatReadMax ends in CR LF there.
        return {buffer_ + start_, available < kFormatReadMax + 1 ? available : kFormatReadMax + 1};
    }
    Cut cut(std::size_t line_feed, std::string_view& piece);

private:
    bool fill();

    std::FILE* file_;
    bool file_done_ = false;  // end of file, Ctrl-Z or a read error seen
    std::size_t start_ = 0;   // first byte not yet handed out
    std::size_t end_ = 0;     // end of the bytes read, up to a Ctrl-Z
    // The bytes after the last a read fills are there for kReadableAfter; they are
    // 0, as is every byte not read yet.
    static constexpr std::size_t kReadBytes = 1 << 16;
    char buffer_[kReadBytes + kReadableAfter] = {};
};

// A piece holds no line feed but its last character, so the only CR LF that text mode
// turns into LF is the one that ends it: its CR becomes the LF in place, and nothing
// else of the block is moved.
inline FormatReader::Cut FormatReader::cut(std::size_t line_feed, std::string_view& piece) {
    char* at = buffer_ + start_;
    std::size_t available = end_ - start_;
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
