// A procedure's body written while an earlier one's is, kept until its turn.
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

#include "files/files.h"
#include "generator/write_behind.h"
#include "generator/writer.h"

// The spill of a held body: a temporary file, made when the first block comes, that
// no name leads to. Its bytes are in file form already.
class SpillSink final : public OutputSink {
public:
    SpillSink() = default;
    SpillSink(const SpillSink&) = delete;
    SpillSink& operator=(const SpillSink&) = delete;
    ~SpillSink() override;

    bool write(const char* data, std::size_t size) override;
    bool write_blocks(const iovec* blocks, int count) override;
    // Every byte handed over, in order, to out; false (errno set) when one cannot be read.
    bool copy_to(ProcedureWriter& out) const;

private:
    int fd_ = -1;
    std::size_t size_ = 0;
    RoomAhead room_;  // the file goes whole, so nothing taken has to be given back
};

// The body is written through writer() as any procedure's is, each line feed already
// CR LF: the first block stays in the writer's buffer, the rest goes to a temporary
// file, so memory stays the same for a format file of any size.
class HeldBody {
public:
    HeldBody() = default;
    HeldBody(const HeldBody&) = delete;
    HeldBody& operator=(const HeldBody&) = delete;

    ProcedureWriter& writer() { return writer_; }
    // The whole body to the procedure file. false, with nothing of it written, when it
    // was lost (no temporary file could be had or written): then it has to be made
    // again. A temporary file that fails to read back fails the procedure file.
    bool copy_to(ProcedureWriter& out);

private:
    SpillSink spill_;
    BehindSink behind_{spill_};  // after spill_: its writes are made before the file goes
    ProcedureWriter writer_{behind_};
};

// Closing a temporary file frees its pages, some milliseconds for each ten megabytes;
// done on a thread of its own, it overlaps what follows the body: the next bodies, the
// procedure file's sync and its rename. While one of these is alive (the first of
// several nested), each body released with release_held_body goes on such a thread,
// joined when it ends; without one, or where no thread can be had, a body goes at once.
class HeldBodyReleases {
public:
    HeldBodyReleases();
    HeldBodyReleases(const HeldBodyReleases&) = delete;
    HeldBodyReleases& operator=(const HeldBodyReleases&) = delete;
    ~HeldBodyReleases();

private:
    bool owner_ = false;
};

// The body, copied to the procedure file or not needed, and its temporary file go.
void release_held_body(std::unique_ptr<HeldBody> body);
