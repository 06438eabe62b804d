// The write-behind thread: a pool of blocks, filled by the main thread alone (the
// writers' buffers among them) and written out by the thread alone, each side moving
// its own counter.
#include "generator/write_behind.h"

#include <pthread.h>
#include <sched.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

#include "guard/ending_guard.h"

namespace {

constexpr std::size_t kBlockBytes = ProcedureWriter::kBlockBytes;
// Blocks as many as the writers hold (at most kHeldMost) and as many again to be
// written or free: as many as keep the thread busy, more would only hold memory.
constexpr std::uint32_t kHeldMost = 4;
constexpr std::uint32_t kBlocks = 2 * kHeldMost;
// Each block's bytes start on a cache line of their own.
constexpr std::size_t kBlockStride = (kBlockBytes + ProcedureWriter::kCopyBlock + 63) / 64 * 64;

struct Handed {
    BehindSink* sink;  // nullptr: the thread's last, it ends there
    char* block;
    std::size_t size;
};

// The blocks not held by a writer, oldest first (the longest out of the thread's cache
// and the first it has written); each free once `made` has reached its `ready`.
struct Unheld {
    std::uint32_t block;
    std::uint32_t ready;
};

struct Ring {
    alignas(64) std::atomic<std::uint32_t> handed{0};  // blocks handed over, by the main thread
    alignas(64) std::atomic<std::uint32_t> made{0};    // blocks written, by the thread
    alignas(64) Handed queue[kBlocks];                 // the handed, at handed % kBlocks
    // The main thread's own.
    Unheld unheld[kBlocks];
    std::uint32_t taken = 0;  // of the unheld, the first not taken
    std::uint32_t given = 0;  // of the unheld, past the last given
    std::uint32_t held = 0;   // blocks held by writers
    pthread_t thread;
    alignas(64) char data[kBlocks * kBlockStride];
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

// A sink's blocks waiting one after the other go in one write: the system takes a
// large write for less a byte than several small ones.
void* make_writes(void*) {
    for (std::uint32_t next = 0;;) {
        wait_past(ring->handed, next);
        std::uint32_t handed = ring->handed.load(std::memory_order_acquire);
        const Handed& first = ring->queue[next % kBlocks];
        if (first.sink == nullptr) return nullptr;
        iovec blocks[kBlocks];
        std::uint32_t count = 0;
        for (; next + count != handed; ++count) {
            const Handed& block = ring->queue[(next + count) % kBlocks];
            if (block.sink != first.sink) break;
            blocks[count] = iovec{block.block, block.size};
        }
        first.sink->make_writes(blocks, static_cast<int>(count));
        next += count;
        ring->made.store(next, std::memory_order_release);
        ring->made.notify_one();
    }
}

// The oldest unheld block, once the thread has written what it held; written tells
// whether it has ever held any.
char* take(bool& written) {
    const Unheld& oldest = ring->unheld[ring->taken % kBlocks];
    for (std::uint32_t made; static_cast<std::int32_t>(oldest.ready - (made = ring->made.load(std::memory_order_acquire))) > 0;)
        wait_past(ring->made, made);
    ++ring->taken;
    written = oldest.ready != 0;
    return ring->data + oldest.block * kBlockStride;
}

char* take() {
    bool written = false;
    return take(written);
}

// A block the thread has written lies in its processor's cache: each of its lines
// stored to once, all in a row, comes back for writing at the pace of a copy, where a
// writer's lines, one at a time, would each wait for theirs.
void own_lines(char* block) {
#pragma GCC unroll 16
    for (std::size_t at = 0; at < kBlockBytes; at += 64) reinterpret_cast<volatile char*>(block)[at] = 0;
}

// The block among the unheld again, free once the thread has made `ready` writes.
void unhold(char* block, std::uint32_t ready) {
    ring->unheld[ring->given++ % kBlocks] = Unheld{static_cast<std::uint32_t>((block - ring->data) / kBlockStride), ready};
}

// The block, filled with size bytes of sink's (none: the thread's last), to the thread.
std::uint32_t hand_over(BehindSink* sink, char* block, std::size_t size) {
    std::uint32_t handed = ring->handed.load(std::memory_order_relaxed) + 1;
    ring->queue[(handed - 1) % kBlocks] = Handed{sink, block, size};
    unhold(block, handed);
    ring->handed.store(handed, std::memory_order_release);
    ring->handed.notify_one();
    return handed;
}

}  // namespace

WriteBehind::WriteBehind() {
    if (ring != nullptr) return;
    ring = new Ring;
    for (std::uint32_t block = 0; block < kBlocks; ++block) ring->unheld[block] = Unheld{block, 0};
    ring->given = kBlocks;
    if (start_guarded_thread(ring->thread, make_writes, nullptr)) {
        owner_ = true;
    } else {
        delete ring;
        ring = nullptr;
    }
}

WriteBehind::~WriteBehind() {
    if (!owner_) return;
    hand_over(nullptr, take(), 0);
    pthread_join(ring->thread, nullptr);
    delete ring;
    ring = nullptr;
}

bool BehindSink::write(const char* data, std::size_t size) {
    if (ring == nullptr) make_write(data, size);
    while (ring != nullptr && size > 0 && !failed_.load(std::memory_order_acquire)) {
        char* block = take();
        std::size_t part = std::min(size, kBlockBytes);
        copy_block(block, data, part);
        hand(block, part);
        data += part;
        size -= part;
    }
    handed_over_ = true;
    return unfailed();
}

char* BehindSink::take_block() {
    if (ring == nullptr || ring->held == kHeldMost || failed_.load(std::memory_order_acquire)) return nullptr;
    ++ring->held;
    bool written = false;
    char* block = take(written);
    if (written) own_lines(block);
    return block;
}

bool BehindSink::hand_block(char* block, std::size_t size) {
    --ring->held;
    // Given back unwritten, it is free at once: the thread need not see it.
    if (size == 0) {
        unhold(block, ring->handed.load(std::memory_order_relaxed));
    } else {
        hand(block, size);
        handed_over_ = true;
    }
    return unfailed();
}

void BehindSink::hand(char* block, std::size_t size) {
    last_ = hand_over(this, block, size);
    pending_ = true;
}

bool BehindSink::unfailed() const {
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
    return unfailed();
}

void BehindSink::make_write(const char* data, std::size_t size) {
    iovec block{const_cast<char*>(data), size};
    make_writes(&block, 1);
}

void BehindSink::make_writes(const iovec* blocks, int count) {
    if (failed_.load(std::memory_order_relaxed)) return;
    if (!target_.write_blocks(blocks, count)) {
        error_ = errno;
        failed_.store(true, std::memory_order_release);
    }
}

namespace {

constexpr std::size_t kReadBytes = std::size_t{1} << 15;
constexpr std::uint32_t kReadBlocks = 4;

}  // namespace

// Blocks read by the thread alone and taken by the reader alone, each side moving its
// own counter; a block of no bytes is the file's end. The reader holds the block it
// takes until it takes the next, then gives it back.
struct FormatReadAhead::Ring final : FormatBlocks {
    static constexpr std::size_t kSlotBytes = kCarriedMax + kReadBytes + kReadableAfter;

    explicit Ring(int file) : fd(file) {}
    char* block(std::uint32_t index) { return slots[index % kReadBlocks] + kCarriedMax; }
    std::span<char> next(std::string_view carried) override;
    void read_all();

    int fd;
    alignas(64) std::atomic<std::uint32_t> filled{0};    // blocks read, by the thread
    alignas(64) std::atomic<std::uint32_t> released{0};  // blocks given back, by the reader
    std::atomic<bool> ending{false};
    std::size_t sizes[kReadBlocks];
    std::uint32_t next_block = 0;  // the reader's next, past the one it holds
    pthread_t thread{};
    // Each block's bytes start on a cache line of their own.
    alignas(64) char slots[kReadBlocks][kSlotBytes + 64 - kSlotBytes % 64];
};

// Until the reader ends it, or the file ends.
void FormatReadAhead::Ring::read_all() {
    for (std::uint32_t next = 0;; ++next) {
        for (std::uint32_t seen; next - (seen = released.load(std::memory_order_acquire)) >= kReadBlocks;) {
            if (ending.load(std::memory_order_acquire)) return;
            wait_past(released, seen);
        }
        if (ending.load(std::memory_order_acquire)) return;
        char* bytes = block(next);
        ssize_t got;
        do {
            got = ::read(fd, bytes, kReadBytes);
        } while (got < 0 && errno == EINTR);
        // A failed read ends the file there, as a short reading of it would.
        std::size_t size = got > 0 ? static_cast<std::size_t>(got) : 0;
        std::memset(bytes + size, 0, kReadableAfter);
        sizes[next % kReadBlocks] = size;
        filled.store(next + 1, std::memory_order_release);
        filled.notify_one();
        if (size == 0) return;
    }
}

std::span<char> FormatReadAhead::Ring::next(std::string_view carried) {
    std::uint32_t at = next_block++;
    for (std::uint32_t seen; (seen = filled.load(std::memory_order_acquire)) <= at;) wait_past(filled, seen);
    char* bytes = block(at);
    std::memcpy(bytes - carried.size(), carried.data(), carried.size());
    released.store(at, std::memory_order_release);
    released.notify_one();
    return {bytes - carried.size(), carried.size() + sizes[at % kReadBlocks]};
}

FormatReadAhead::FormatReadAhead(std::FILE* file) : file_(file) {
    struct stat info;
    if (file == nullptr || fstat(fileno(file), &info) != 0 || info.st_size < static_cast<off_t>(kReadBlocks * kReadBytes))
        return;
    ring_ = std::make_unique<Ring>(fileno(file));
    auto read_all = [](void* ring) -> void* {
        static_cast<Ring*>(ring)->read_all();
        return nullptr;
    };
    if (!start_guarded_thread(ring_->thread, read_all, ring_.get())) ring_.reset();
}

FormatReadAhead::~FormatReadAhead() {
    if (ring_ == nullptr) return;
    ring_->ending.store(true, std::memory_order_release);
    // Past anything it may be waiting for.
    ring_->released.fetch_add(kReadBlocks, std::memory_order_release);
    ring_->released.notify_one();
    pthread_join(ring_->thread, nullptr);
}

FormatSource FormatReadAhead::source() {
    if (ring_ == nullptr) return file_;
    return *ring_;
}
