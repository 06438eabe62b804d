// Files named as on the PC, found on a case-sensitive file system; checked writes.
#pragma once

#include <pthread.h>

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

// While one is alive (the first of several nested), each folder (by device and inode,
// whatever path leads to it) that resolve_name has to search ignoring case is listed
// once and the listing serves every later lookup there, so N names in one folder cost
// N lookups, not N listings. Only for a run that is not waiting on the user: a file
// made meanwhile by another program goes unseen.
class FolderListings {
public:
    FolderListings();
    FolderListings(const FolderListings&) = delete;
    FolderListings& operator=(const FolderListings&) = delete;
    ~FolderListings();

private:
    bool owner_ = false;
};

// Tells the kept listings of a file this program has just made, path as resolve_name
// gave it, so that a later lookup ignoring case finds it as a fresh listing would.
void note_file_made(const std::string& path);

// Reasons of the file layer's own, beside the system's errno values: a file of a kind
// the programs do not read or write. file_error_text gives the text of either.
constexpr int kErrorFifo = 0x10000;
constexpr int kErrorDevice = 0x10001;
constexpr int kErrorSocket = 0x10002;
const char* file_error_text(int error);

// Makes sure descriptors 0, 1 and 2 are open before any file is: a closed one gets
// /dev/null, open the wrong way round (0 write-only, 1 and 2 read-only), so no file
// takes its place and a read or write there still fails with its reason.
void keep_standard_descriptors_open();

// Opens an existing regular data file, read-only: the data file is never written.
// nullptr on any failure, without blocking on a FIFO; errno then says why (EISDIR for
// a directory, kErrorFifo, kErrorDevice or kErrorSocket for the other kinds).
std::FILE* open_data_file(const FileName& name);
// True when this user may write the file, as the system answers for the effective
// ids; errno says why not. The interactive program refuses a file it may not write.
bool may_write_file(const FileName& name);

// Opens the format file for reading if it is a regular file; nullptr otherwise.
std::FILE* open_format_file(const FileName& name);

// True when an existing output file can be opened for writing (the overwrite question).
bool output_file_exists(const FileName& name);
// True when the name finds a regular file (the memo file beside a table).
bool regular_file_exists(const FileName& name);

struct iovec;

// Writes the runs whole, in order, by as few system writes as take them; false at a
// failed one, errno saying why (ENOSPC for a write of nothing). written counts the
// bytes written either way.
bool write_all_blocks(int fd, const iovec* blocks, int count, std::size_t& written);

// The blocks of a file written from its start, taken a few megabytes at a time ahead
// of its writes, so that each page written finds its place already. Only a hint: where
// the file system takes none or the disk has no room, the writes find their blocks as
// they would have.
class RoomAhead {
public:
    // Before the bytes up to end are written to fd.
    void take(int fd, std::size_t end);
    // How far the blocks are taken: what lies beyond the file's end is given back by
    // cutting the file at its end, or goes with the file.
    std::size_t taken() const { return taken_; }
    void reset() { *this = RoomAhead(); }

private:
    std::size_t taken_ = 0;
    bool refused_ = false;
};

// The procedure file being written: a temporary file beside the target, renamed over
// it by commit() once complete and flushed to disk. Destroying it uncommitted removes
// the temporary file. A signal handler removes it too (remove_pending_output). Every
// step after create() goes by a descriptor of the target's folder, so a folder renamed
// meanwhile ends with the old file or the new one in it, never the temporary one.
class OutputFile {
public:
    OutputFile() = default;
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    ~OutputFile();

    // false when the file cannot be created (or exists and may not be written, or is
    // not a regular file). A symbolic link, in any part of the name, is written
    // through, the link staying a link; but a link in a folder that everyone may write
    // and only owners may delete from (as /tmp) is followed only when it belongs to
    // the folder's owner or to this user: another's is refused (EACCES), as the
    // system's own protection of such folders would, whether or not that is on.
    bool create(const FileName& name);
    // false at the first failed write, errno saying why; later writes do nothing.
    bool write(const char* data, std::size_t size);
    // As write(), for several runs one after the other.
    bool write_blocks(const iovec* blocks, int count);
    // fsync, close, rename over the target, fsync of the folder; false (and nothing
    // left) on failure. create() and commit() leave errno saying why they failed; after
    // a failed write commit() gives that write's reason.
    bool commit();
    void abandon();

private:
    struct Writeback;
    void start_writeback();
    void end_dropping();
    void end_writeback();

    int fd_ = -1;
    int folder_ = -1;  // the target's folder, open from create() to the end
    std::size_t written_ = 0;         // bytes written so far
    std::size_t writeback_from_ = 0;  // the first of them not yet sent on to the disk
    RoomAhead room_;
    pthread_t dropper_{};   // dropping the replaced file's cached pages, while dropping_
    bool dropping_ = false;
    Writeback* writeback_ = nullptr;  // owned: its thread, once the first writeback is due
    bool failed_ = false;
    int write_error_ = 0;  // errno of the failed write
    std::string temp_name_;    // in folder_
    std::string target_name_;  // in folder_
    std::string target_path_;  // as resolve_name gave it
    unsigned target_mode_ = 0666;
};

// For signal handlers: unlink the temporary file of an OutputFile being written (the
// one created last; the program writes one at a time) from its folder, wherever that
// folder has moved. Async-signal-safe.
void remove_pending_output();
