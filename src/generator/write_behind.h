// The writes of a generation made on a thread of their own, and the format file read
// ahead on another, so that the scan of it never waits on either.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>

#include "format/format_reader.h"
#include "generator/writer.h"

// While one is alive (the first of several nested), the writes of every BehindSink are
// made, in the order handed over, by its thread (a sink's blocks waiting together in
// one write), from a pool of blocks: a writer's buffer is one, handed over when full
// and swapped for a free one; other writes are copied into one. The writers holding
// blocks end, or flush, before it does. The hand-over is a spin on the ring's
// counters, and only a wait longer than a write sleeps, so no wake is paid while the
// writes keep coming. Every write handed over is made before it ends and its thread is
// joined. Without one, or where no thread can be had, each write is made at once.
class WriteBehind {
public:
    WriteBehind();
    WriteBehind(const WriteBehind&) = delete;
    WriteBehind& operator=(const WriteBehind&) = delete;
    ~WriteBehind();

private:
    bool owner_ = false;
};

// A sink whose writes go to its target by the write-behind thread, when one is alive.
// Its first failed write is kept: later writes are not made (nor reported as made),
// and settle() tells it.
class BehindSink final : public OutputSink {
public:
    explicit BehindSink(OutputSink& target) : target_(target) {}
    BehindSink(const BehindSink&) = delete;
    BehindSink& operator=(const BehindSink&) = delete;
    ~BehindSink() override { settle(); }

    // true once the bytes are handed over; false (errno set) once a write has failed.
    bool write(const char* data, std::size_t size) override;
    // A block of the pool, while the thread is alive, no write has failed and the
    // writers hold fewer than their share.
    char* take_block() override;
    bool hand_block(char* block, std::size_t size) override;
    // Waits for every write handed over; false, errno that of the first failed write,
    // when one failed.
    bool settle();
    // Anything handed over yet.
    bool handed_over() const { return handed_over_; }

    // The thread's side: the writes of blocks to the target, unless one has failed.
    void make_writes(const iovec* blocks, int count);

private:
    void make_write(const char* data, std::size_t size);
    // The pool's block, filled with `size` bytes, to the thread.
    void hand(char* block, std::size_t size);
    // true unless a write has failed; else false, errno that of the failed write.
    bool unfailed() const;

    OutputSink& target_;
    std::atomic<bool> failed_{false};
    int error_ = 0;                // errno of the failed write, set before failed_
    std::uint32_t last_ = 0;       // the ring's count once this sink's last write is made
    bool pending_ = false;         // handed over and not yet waited for
    bool handed_over_ = false;
};

// The format file read ahead of its reader by a thread of its own, into a ring of
// blocks that the reader takes where they lie, so that the scan of it never waits on a
// read and no block is copied on its way. A file of a few blocks, or where no thread can
// be had, is read by its reader itself. The thread ends with this; the file's own reads
// then stand wherever the thread left them: a reading of it starts with a rewind.
class FormatReadAhead {
public:
    explicit FormatReadAhead(std::FILE* file);
    FormatReadAhead(const FormatReadAhead&) = delete;
    FormatReadAhead& operator=(const FormatReadAhead&) = delete;
    ~FormatReadAhead();

    FormatSource source();

private:
    struct Ring;
    std::FILE* file_;
    std::unique_ptr<Ring> ring_;  // none: the file read as it is
};
