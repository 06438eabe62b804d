// Texts searched sixteen bytes at a time: a test over a block of bytes, written with
// the compiler's vector types, marks the bytes it picks, and the first mark is found
// in the block's two halves. One path for every machine; the compiler makes vector
// instructions of it where the machine has them.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

using ByteBlock = unsigned char __attribute__((vector_size(16)));
// What comparing two blocks gives: each byte all ones where the comparison holds.
using BlockMarks = signed char __attribute__((vector_size(16)));
constexpr std::size_t kBlockBytes = sizeof(ByteBlock);

static_assert(std::endian::native == std::endian::little || std::endian::native == std::endian::big);

// Bytes compared against one byte: comparing with an unsigned char puts it in every lane.
constexpr unsigned char byte_of(char c) { return static_cast<unsigned char>(c); }

// The sixteen bytes at p, all of which the caller knows to be there.
inline ByteBlock load_block(const char* p) {
    ByteBlock block;
    std::memcpy(&block, p, kBlockBytes);
    return block;
}

// Fewer than sixteen bytes in a block, the rest 0.
inline ByteBlock load_short_block(const char* p, std::size_t size) {
    ByteBlock block = {};
    std::memcpy(&block, p, size);
    return block;
}

// The index of the first marked byte at or after lane `from`, or kBlockBytes.
inline std::size_t first_mark(BlockMarks marks, std::size_t from = 0) {
    std::uint64_t half[2];
    std::memcpy(half, &marks, sizeof half);
    for (std::size_t i = 0; i < 2; ++i) {
        std::size_t skip = from > 8 * i ? from - 8 * i : 0;
        if (skip >= 8) continue;
        // The lanes before `from` cleared: lane 0 is the half's lowest address.
        std::uint64_t kept = std::endian::native == std::endian::little ? half[i] & (~std::uint64_t{0} << (8 * skip))
                                                                          : half[i] & (~std::uint64_t{0} >> (8 * skip));
        if (kept == 0) continue;
        int bits = std::endian::native == std::endian::little ? std::countr_zero(kept) : std::countl_zero(kept);
        return 8 * i + static_cast<std::size_t>(bits) / 8;
    }
    return kBlockBytes;
}

// The first position at or after `from` whose byte `marks(block)` marks, or npos.
// Whole blocks of the text only: the last one ends at the text's end, overlapping
// bytes already searched, whose marks are passed over. A text shorter than a block is
// searched in a block padded with bytes of 0, whose marks never count.
template <typename Marks>
std::size_t find_marked(std::string_view text, std::size_t from, Marks marks) {
    std::size_t at = from;
    for (; at + kBlockBytes <= text.size(); at += kBlockBytes) {
        std::size_t mark = first_mark(marks(load_block(text.data() + at)));
        if (mark < kBlockBytes) return at + mark;
    }
    if (at >= text.size()) return std::string_view::npos;
    if (text.size() >= kBlockBytes) {
        std::size_t start = text.size() - kBlockBytes;
        std::size_t mark = first_mark(marks(load_block(text.data() + start)), at - start);
        return mark < kBlockBytes ? start + mark : std::string_view::npos;
    }
    std::size_t mark = first_mark(marks(load_short_block(text.data(), text.size())), at);
    return mark < text.size() ? mark : std::string_view::npos;
}
