// Keys from the terminal on standard input: bytes read as they come, decoded into
// KeyCodes, and kept across changes of backend so no typed-ahead key is lost.
#pragma once

#include <cstdint>
#include <functional>

#include "terminal/key_decoder.h"
#include "ui/screen.h"

class KeyReader {
public:
    // esc_delay_ms: how long a lone Esc waits for the rest of a key's sequence.
    explicit KeyReader(int fd, int esc_delay_ms = kEscDelayMs)
        : fd_(fd), esc_delay_ms_(esc_delay_ms) {}
    KeyReader(const KeyReader&) = delete;
    KeyReader& operator=(const KeyReader&) = delete;

    // True when a whole key has already arrived (typed ahead or pasted): the terminal's
    // waiting bytes are read without blocking.
    bool key_waiting();

    // Takes the bytes typed before the terminal left the shell's modes. The shell's
    // modes turned a typed Enter into a line feed as it arrived (ICRNL); among these
    // bytes a line feed is therefore Enter again.
    void take_typed_ahead(bool enter_was_translated);

    // Waits for the next key. Before each wait and after every wake-up (a signal, or a
    // short slice) it calls idle(key_ready), where the backend acts on its requests
    // and draws what it put off; while idle answers false, keys are kept. -1 when
    // input has ended (end of file or a read error): the caller ends the program.
    int next_key(const std::function<bool(bool key_ready)>& idle);

private:
    static constexpr int kCapacity = 4096;

    // Reads what has arrived, waiting up to timeout_ms (-1: not at all). false when
    // input has ended.
    bool fill(int timeout_ms);
    // The key at the front, dropping what stands for nothing; false while the bytes
    // still wait for the rest of a sequence (wait_ms then says how much longer).
    bool front_key(KeyCode& key, int& length, int& wait_ms);
    void consume(int length);

    int fd_;
    int esc_delay_ms_;
    unsigned char bytes_[kCapacity];
    std::int64_t arrived_ms_[kCapacity];  // when each byte was read
    int start_ = 0;
    int end_ = 0;
    bool ended_ = false;
};
