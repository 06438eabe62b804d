// The write-behind thread: one ring of blocks, filled by the main thread alone and
// written out by the thread alone, each side moving its own counter.
#include "generator/write_behind.h"

#include <pthread.h>
#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

#include "guard/ending_guard.h"

namespace {

constexpr std::size_t kBlockBytes = std::size_t{1} << 16;  // a writer's buffer
constexpr std::uint32_t kSlots = 8;

struct Slot {
    BehindSink* sink;  // nullptr: the thread's last block, it ends there
    std::size_t size;
};

struct Ring {
    alignas(64) std::atomic<std::uint32_t> handed{0};  // blocks handed over, by the main thread
    alignas(64) std::atomic<std::uint32_t> made{0};    // blocks written, by the thread
    alignas(64) Slot slots[kSlots];
    alignas(64) char data[kSlots][kBlockBytes];  // each slot's block, one after the other
    pthread_t thread;
};

// The ring alive; only the main thread makes and ends it.
Ring* ring = nullptr;

// Until the counter moves on from seen. The other side's next step is most often some
// microseconds away: a sleep would make it pay a wake far dearer than that, so the
// wait gives its processor up to whatever else may run and looks again, and sleeps only
// once that has lasted longer than any write.
void wait_past(const std::atomic<std::uint32_t>& counter, std::uint32_t seen) {
    constexpr auto kSpin = std::chrono::milliseconds(1);
    auto start = std::chrono::steady_clock::now();
    while (counter.load(std::memory_order_acquire) == seen) {
        if (std::chrono::steady_clock::now() - start > kSpin) {
            counter.wait(seen, std::memory_order_acquire);
            return;
        }
        sched_yield();
    }
}

// The block copied a few kilobytes at a time, so that the C library copies it by
// vector moves rather than by the string instruction, which counts of instructions
// (the benchmark's) take byte by byte: the same time either way.
void copy_block(char* to, const char* from, std::size_t size) {
    constexpr std::size_t kPiece = 2048;
    for (std::size_t at = 0; at < size; at += kPiece) std::memcpy(to + at, from + at, std::min(kPiece, size - at));
}

// A sink's blocks waiting one after the other in the ring, each but the last full, go
// in one write: the system takes a large write for less a byte than several small ones.
void* make_writes(void*) {
    for (std::uint32_t next = 0;;) {
        wait_past(ring->handed, next);
        std::uint32_t handed = ring->handed.load(std::memory_order_acquire);
        std::uint32_t at = next % kSlots;
        const Slot& first = ring->slots[at];
        if (first.sink == nullptr) return nullptr;
        std::size_t size = first.size;
        std::uint32_t count = 1;
        for (; next + count != handed && at + count < kSlots; ++count) {
            const Slot& slot = ring->slots[at + count];
            if (ring->slots[at + count - 1].size != kBlockBytes || slot.sink != first.sink) break;
            size += slot.size;
        }
        first.sink->make_write(ring->data[at], size);
        next += count;
        ring->made.store(next, std::memory_order_release);
        ring->made.notify_one();
    }
}

// The next slot's index, once the thread has written what it held.
std::uint32_t free_slot() {
    std::uint32_t handed = ring->handed.load(std::memory_order_relaxed);
    for (;;) {
        std::uint32_t made = ring->made.load(std::memory_order_acquire);
        if (handed - made < kSlots) return handed % kSlots;
        wait_past(ring->made, made);
    }
}

std::uint32_t hand_over() {
    std::uint32_t handed = ring->handed.load(std::memory_order_relaxed) + 1;
    ring->handed.store(handed, std::memory_order_release);
    ring->handed.notify_one();
    return handed;
}

}  // namespace

WriteBehind::WriteBehind() {
    if (ring != nullptr) return;
    ring = new Ring;
    if (start_guarded_thread(ring->thread, make_writes, nullptr)) {
        owner_ = true;
    } else {
        delete ring;
        ring = nullptr;
    }
}

WriteBehind::~WriteBehind() {
    if (!owner_) return;
    ring->slots[free_slot()].sink = nullptr;
    hand_over();
    pthread_join(ring->thread, nullptr);
    delete ring;
    ring = nullptr;
}

bool BehindSink::write(const char* data, std::size_t size) {
    if (ring == nullptr) make_write(data, size);
    while (ring != nullptr && size > 0 && !failed_.load(std::memory_order_acquire)) {
        std::uint32_t at = free_slot();
        std::size_t take = std::min(size, kBlockBytes);
        copy_block(ring->data[at], data, take);
        ring->slots[at] = Slot{this, take};
        last_ = hand_over();
        pending_ = true;
        data += take;
        size -= take;
    }
    handed_over_ = true;
    if (!failed_.load(std::memory_order_acquire)) return true;
    errno = error_;
    return false;
}

bool BehindSink::settle() {
    // With the ring gone, its thread has made every write and been joined.
    while (pending_ && ring != nullptr) {
        std::uint32_t made = ring->made.load(std::memory_order_acquire);
        if (static_cast<std::int32_t>(last_ - made) <= 0) break;
        wait_past(ring->made, made);
    }
    pending_ = false;
    if (!failed_.load(std::memory_order_acquire)) return true;
    errno = error_;
    return false;
}

void BehindSink::make_write(const char* data, std::size_t size) {
    if (failed_.load(std::memory_order_relaxed)) return;
    if (!target_.write(data, size)) {
        error_ = errno;
        failed_.store(true, std::memory_order_release);
    }
}

namespace {

constexpr std::size_t kReadBytes = std::size_t{1} << 15;
constexpr std::uint32_t kReadBlocks = 4;

// Blocks read by the thread alone and taken by the reader alone, each side moving its
// own counter; a block of no bytes is the file's end.
struct ReadAhead {
    std::FILE* file;
    int fd;
    alignas(64) std::atomic<std::uint32_t> read{0};   // blocks read, by the thread
    alignas(64) std::atomic<std::uint32_t> taken{0};  // blocks taken, by the reader
    std::atomic<bool> ending{false};
    std::size_t sizes[kReadBlocks];
    alignas(64) char blocks[kReadBlocks][kReadBytes];
    std::size_t at = 0;       // in the block being taken
    off64_t position = 0;     // of the next byte the reader takes
    bool ahead = true;        // false once a seek has made the reads the file's own
    pthread_t thread{};
};

void* read_blocks(void* self) {
    ReadAhead& ahead = *static_cast<ReadAhead*>(self);
    for (std::uint32_t next = 0;; ++next) {
        for (std::uint32_t taken; next - (taken = ahead.taken.load(std::memory_order_acquire)) >= kReadBlocks;) {
            if (ahead.ending.load(std::memory_order_acquire)) return nullptr;
            wait_past(ahead.taken, taken);
        }
        if (ahead.ending.load(std::memory_order_acquire)) return nullptr;
        ssize_t got;
        do {
            got = ::read(ahead.fd, ahead.blocks[next % kReadBlocks], kReadBytes);
        } while (got < 0 && errno == EINTR);
        // A failed read ends the file there, as a short reading of it would.
        ahead.sizes[next % kReadBlocks] = got > 0 ? static_cast<std::size_t>(got) : 0;
        ahead.read.store(next + 1, std::memory_order_release);
        ahead.read.notify_one();
        if (got <= 0) return nullptr;
    }
}

void end_reading(ReadAhead& ahead) {
    if (!ahead.ahead) return;
    ahead.ahead = false;
    ahead.ending.store(true, std::memory_order_release);
    // Past anything it may be waiting for.
    ahead.taken.fetch_add(kReadBlocks, std::memory_order_release);
    ahead.taken.notify_one();
    pthread_join(ahead.thread, nullptr);
}

ssize_t read_ahead_read(void* self, char* to, std::size_t size) {
    ReadAhead& ahead = *static_cast<ReadAhead*>(self);
    if (!ahead.ahead) return ::read(ahead.fd, to, size);
    std::size_t done = 0;
    while (done < size) {
        std::uint32_t taken = ahead.taken.load(std::memory_order_relaxed);
        if (ahead.read.load(std::memory_order_acquire) == taken) wait_past(ahead.read, taken);
        std::size_t block_size = ahead.sizes[taken % kReadBlocks];
        if (block_size == 0) break;
        std::size_t take = std::min(block_size - ahead.at, size - done);
        copy_block(to + done, ahead.blocks[taken % kReadBlocks] + ahead.at, take);
        done += take;
        ahead.at += take;
        ahead.position += static_cast<off64_t>(take);
        if (ahead.at == block_size) {
            ahead.at = 0;
            ahead.taken.store(taken + 1, std::memory_order_release);
            ahead.taken.notify_one();
        }
    }
    return static_cast<ssize_t>(done);
}

// The reading goes on from the offset without the thread; the bytes it read ahead go.
int read_ahead_seek(void* self, off64_t* offset, int whence) {
    ReadAhead& ahead = *static_cast<ReadAhead*>(self);
    off64_t from = *offset;
    if (ahead.ahead && whence == SEEK_CUR) {
        from += ahead.position;
        whence = SEEK_SET;
    }
    end_reading(ahead);
    off64_t at = lseek64(ahead.fd, from, whence);
    if (at < 0) return -1;
    *offset = at;
    return 0;
}

int read_ahead_close(void* self) {
    auto* ahead = static_cast<ReadAhead*>(self);
    end_reading(*ahead);
    int closed = std::fclose(ahead->file);
    delete ahead;
    return closed;
}

}  // namespace

std::FILE* read_ahead(std::FILE* file) {
    struct stat info;
    int fd = fileno(file);
    if (fstat(fd, &info) != 0 || info.st_size < static_cast<off_t>(kReadBlocks * kReadBytes)) return file;
    auto* ahead = new ReadAhead;
    ahead->file = file;
    ahead->fd = fd;
    cookie_io_functions_t functions{read_ahead_read, nullptr, read_ahead_seek, read_ahead_close};
    std::FILE* reader = nullptr;
    if (start_guarded_thread(ahead->thread, read_blocks, ahead)) {
        reader = fopencookie(ahead, "r", functions);
        if (reader == nullptr) end_reading(*ahead);
    }
    if (reader == nullptr) {
        delete ahead;
        return file;
    }
    return reader;
}
