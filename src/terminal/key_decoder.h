// Terminal bytes to the PC's KeyCodes: escape sequences, control codes and UTF-8
// characters, decoded as a pure function of the bytes and the time they have waited.
#pragma once

#include "ui/screen.h"

// A lone Esc is Esc once this long has passed with nothing after it, unless ESCDELAY
// asks for another delay.
constexpr int kEscDelayMs = 25;
constexpr int kEscDelayMaxMs = 5000;

struct DecodedKey {
    enum Kind {
        kWait,     // the bytes may begin a longer sequence: wait for more, up to the delay
        kKey,      // key holds the KeyCode
        kDropped,  // the bytes stand for nothing the program knows: throw them away
    };
    Kind kind = kWait;
    KeyCode key = 0;
    int length = 0;  // bytes taken from the front (0 for kWait)
};

// Decodes the key at the front of bytes[0..count) (count > 0). waited_ms is how long
// the first of them has been waiting; once it reaches delay_ms an unfinished sequence
// is settled: a lone Esc is Esc, anything longer is dropped.
DecodedKey decode_key(const unsigned char* bytes, int count, int waited_ms,
                      int delay_ms = kEscDelayMs);

// The Esc delay that ESCDELAY's value asks for: decimal digits only, 0 to
// kEscDelayMaxMs milliseconds. Anything else, or no value, is kEscDelayMs.
int esc_delay_from(const char* value);
