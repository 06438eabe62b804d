// Reads a format file as the text-mode line reader did: CR LF is read as LF, a lone CR
// stays, Ctrl-Z ends the file, and a line longer than one read arrives in pieces.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string_view>

constexpr std::size_t kFormatReadMax = 1022;  // characters per read, line feed included

class FormatReader {
public:
    explicit FormatReader(std::FILE* file);
    FormatReader(const FormatReader&) = delete;
    FormatReader& operator=(const FormatReader&) = delete;

    // The next piece: at most kFormatReadMax characters, ending after its line feed
    // when it has one. The view stays valid until the next call. false at the end.
    bool next(std::string_view& piece);

private:
    bool fill();

    std::FILE* file_;
    bool file_done_ = false;  // end of file, Ctrl-Z or a read error seen
    std::size_t start_ = 0;   // first byte not yet handed out
    std::size_t end_ = 0;     // end of the bytes read, up to a Ctrl-Z
    char buffer_[1 << 16];
};
