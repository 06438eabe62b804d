// Files named as on the PC, found on a case-sensitive file system; checked writes.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

// A file's name as the program holds it (code page 437, `\` or `/` between
// directories; a data file's letters in capitals) and, when the user typed it, as
// typed: the same name but for the case of letters and which separator stands where.
// A typed spelling that differs from the held name in anything more is not used.
struct FileName {
    // Not explicit: a held name alone is a FileName with no typed spelling.
    FileName(const char* held_name, const char* typed_name = nullptr)
        : held(held_name), typed(typed_name) {}
    const char* held;
    const char* typed;
};

// The path on this file system for a name, part by part along it without going back:
// each part as typed; if no entry has exactly that name, as held; else the first entry
// in byte order that matches it ignoring case. Once a part is missing, it and every
// part below it are kept as held.
std::string resolve_name(const FileName& name);

// Opens an existing regular data file for reading and writing (as the PC did: a
// read-only file is refused). nullptr on any failure, without blocking on a FIFO;
// errno then says why (EISDIR for a directory, EINVAL for a FIFO or a device).
std::FILE* open_data_file(const FileName& name);

// Opens the format file for reading if it is a regular file; nullptr otherwise.
std::FILE* open_format_file(const FileName& name);

// True when an existing output file can be opened for writing (the overwrite question).
bool output_file_exists(const FileName& name);

// True when both names are one existing file (device and inode).
bool same_file(const FileName& a, const FileName& b);
bool same_file_as_stream(const FileName& name, std::FILE* stream);

// The procedure file being written: a temporary file beside the target, renamed over
// it by commit() once complete and flushed to disk. Destroying it uncommitted removes
// the temporary file. A signal handler removes it too (remove_pending_output).
class OutputFile {
public:
    OutputFile() = default;
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    ~OutputFile();

    // false when the file cannot be created (or exists and may not be written, or is
    // not a regular file). A symbolic link is written through: the link stays a link.
    bool create(const FileName& name);
    // false at the first failed write; later writes do nothing.
    bool write(const char* data, std::size_t size);
    // fsync, close, rename over the target; false (and nothing left) on failure.
    // create() and commit() leave errno saying why they failed.
    bool commit();
    void abandon();

private:
    int fd_ = -1;
    bool failed_ = false;
    int write_error_ = 0;  // errno of the failed write
    std::string temp_path_;
    std::string target_path_;
    unsigned target_mode_ = 0666;
};

// For signal handlers: unlink the temporary file of an OutputFile being written (the
// one created last; the program writes one at a time). Async-signal-safe.
void remove_pending_output();
