// Reading keys: the bytes and the time each arrived go to the decoder, so a lone Esc
// is told from the start of a sequence; waits are short slices so that a resize or a
// resume is acted on promptly, and the end of input is reported, never spun on.
#include "terminal/key_reader.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>

#include "terminal/key_decoder.h"

namespace {

// How long one wait lasts before the backend looks at its requests again.
constexpr int kSliceMs = 100;

std::int64_t now_ms() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

}  // namespace

bool KeyReader::fill(int timeout_ms) {
    if (ended_) return false;
    if (start_ > 0 && end_ == kCapacity) {
        std::memmove(bytes_, bytes_ + start_, static_cast<std::size_t>(end_ - start_));
        std::memmove(arrived_ms_, arrived_ms_ + start_,
                     static_cast<std::size_t>(end_ - start_) * sizeof arrived_ms_[0]);
        end_ -= start_;
        start_ = 0;
    }
    // Full (every byte kept for the decoder): nothing can be read, but a hang-up or an
    // error still shows, so the wait watches for those alone.
    bool room = end_ < kCapacity;
    pollfd input{fd_, static_cast<short>(room ? POLLIN : 0), 0};
    int ready = poll(&input, 1, timeout_ms < 0 ? 0 : timeout_ms);
    if (ready < 0 && (errno == EINTR || errno == EAGAIN)) return true;
    if (ready < 0 || (!room && ready > 0)) {
        ended_ = true;
        return false;
    }
    if (ready == 0 || !room) return true;
    if ((input.revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) == 0) return true;

    ssize_t got = read(fd_, bytes_ + end_, static_cast<std::size_t>(kCapacity - end_));
    if (got < 0 && (errno == EINTR || errno == EAGAIN)) return true;
    if (got <= 0) {
        ended_ = true;
        return false;
    }
    std::int64_t arrived = now_ms();
    for (int i = end_; i < end_ + got; ++i) arrived_ms_[i] = arrived;
    end_ += static_cast<int>(got);
    return true;
}

void KeyReader::take_typed_ahead(bool enter_was_translated) {
    int first = end_;
    for (int before = -1; end_ != before && end_ < kCapacity;) {
        before = end_;
        if (!fill(-1)) break;
    }
    if (!enter_was_translated) return;
    for (int i = first; i < end_; ++i)
        if (bytes_[i] == '\n') bytes_[i] = '\r';
}

bool KeyReader::front_key(KeyCode& key, int& length, int& wait_ms) {
    while (start_ < end_) {
        int waited = static_cast<int>(now_ms() - arrived_ms_[start_]);
        // Once input has ended nothing more will come to finish a sequence.
        if (ended_) waited = esc_delay_ms_;
        DecodedKey decoded = decode_key(bytes_ + start_, end_ - start_, waited, esc_delay_ms_);
        if (decoded.kind == DecodedKey::kKey) {
            key = decoded.key;
            length = decoded.length;
            return true;
        }
        if (decoded.kind == DecodedKey::kWait) {
            wait_ms = esc_delay_ms_ - waited;
            if (wait_ms < 1) wait_ms = 1;
            return false;
        }
        consume(decoded.length);
    }
    wait_ms = -1;
    return false;
}

void KeyReader::consume(int length) {
    start_ += length;
    if (start_ >= end_) start_ = end_ = 0;
}

bool KeyReader::key_waiting() {
    KeyCode key;
    int length;
    int wait_ms;
    if (front_key(key, length, wait_ms)) return true;
    // Only what has already arrived counts: no waiting here.
    while (end_ < kCapacity && fill(-1)) {
        int before = end_;
        if (front_key(key, length, wait_ms)) return true;
        if (end_ == before) break;
    }
    return front_key(key, length, wait_ms);
}

int KeyReader::next_key(const std::function<bool(bool)>& idle) {
    for (;;) {
        KeyCode key;
        int length;
        int wait_ms;
        bool have_key = front_key(key, length, wait_ms);
        bool may_give = idle(have_key);
        if (have_key && may_give) {
            consume(length);
            return key;
        }
        if (ended_ && (!have_key || !may_give)) return -1;
        if (have_key) {
            // Keys held back: a slice's wait (a signal ends it early) that still reads
            // what comes, keeping it, so that the end of input is seen here too.
            fill(kSliceMs);
            continue;
        }
        // For the rest of a sequence, or for the next key.
        fill(wait_ms > 0 ? wait_ms : kSliceMs);
    }
}
