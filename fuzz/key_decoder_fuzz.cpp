// Any bytes from the terminal: each decoded key takes at least one byte and no more than
// there are, a key is never code 0, and once the delay has passed nothing waits, so the
// whole input is always used up.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "terminal/key_decoder.h"

namespace {

void check(bool fact, const char* what) {
    if (!fact) {
        std::fprintf(stderr, "key decoder: %s\n", what);
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    // The first byte says how long the bytes have waited: before and after the delay.
    int waited_ms = data[0] % (2 * kEscDelayMs);
    const unsigned char* bytes = data + 1;
    int left = static_cast<int>(size - 1);
    int steps = 0;
    while (left > 0) {
        DecodedKey decoded = decode_key(bytes, left, waited_ms);
        if (decoded.kind == DecodedKey::kWait) {
            check(waited_ms < kEscDelayMs, "still waiting after the delay");
            // More bytes may come; once the delay passes the same bytes must settle.
            decoded = decode_key(bytes, left, kEscDelayMs);
            check(decoded.kind != DecodedKey::kWait, "still waiting after the delay");
        }
        check(decoded.length >= 1 && decoded.length <= left, "length outside the bytes there are");
        if (decoded.kind == DecodedKey::kKey) check(decoded.key != 0, "a key of code 0");
        bytes += decoded.length;
        left -= decoded.length;
        check(++steps <= static_cast<int>(size), "more keys than bytes");
    }
    return 0;
}
