// Texts searched sixteen bytes at a time: a test over a block of bytes, written with
// the compiler's vector types, marks the bytes it picks, and the marks are gathered as
// bits, a bit a byte. One path for every machine; the compiler makes vector
// instructions of it where the machine has them.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// Eight bytes of text at p as one number, for comparing a short word at once.
inline std::uint64_t load_word(const char* p) {
    std::uint64_t word;
    std::memcpy(&word, p, sizeof word);
    return word;
}

// Where byte i of the eight stands in the number load_word makes of them: its shift.
constexpr unsigned word_byte_shift(std::size_t i) {
    return static_cast<unsigned>(8 * (std::endian::native == std::endian::little ? i : sizeof(std::uint64_t) - 1 - i));
}

// Fewer than sixteen bytes in a block, the rest 0.
inline ByteBlock load_short_block(const char* p, std::size_t size) {
    ByteBlock block = {};
    std::memcpy(&block, p, size);
    return block;
}

// The marks of a block as sixteen bits, bit i for lane i, by shifting and multiplying:
// each half's lane tops gathered into its top byte. Any machine; mark_bits is this.
inline std::uint32_t mark_bits_by_multiply(BlockMarks marks) {
    std::uint64_t half[2];
    std::memcpy(half, &marks, sizeof half);
    std::uint32_t bits = 0;
    for (std::size_t i = 0; i < 2; ++i) {
        // One bit a lane, each at its own place, summed into the top byte without a carry.
        constexpr std::uint64_t kLaneBit = std::endian::native == std::endian::little ? 0x8040201008040201u
                                                                                      : 0x0102040810204080u;
        auto gathered = static_cast<std::uint32_t>(((half[i] & kLaneBit) * 0x0101010101010101u) >> 56);
        bits |= gathered << (8 * i);
    }
    return bits;
}

// The same, in one instruction where the machine has it.
inline std::uint32_t mark_bits(BlockMarks marks) {
#if defined(__SSE2__)
    return static_cast<std::uint32_t>(_mm_movemask_epi8(reinterpret_cast<__m128i>(marks)));
#else
    return mark_bits_by_multiply(marks);
#endif
}

// The lane of the lowest of a block's mark bits, which must not all be 0.
inline std::size_t lowest_mark(std::uint32_t bits) { return static_cast<std::size_t>(std::countr_zero(bits)); }

// The index of the first marked byte at or after lane `from`, or kBlockBytes.
inline std::size_t first_mark(BlockMarks marks, std::size_t from = 0) {
    std::uint32_t bits = mark_bits(marks) >> from;
    return bits == 0 ? kBlockBytes : from + static_cast<std::size_t>(std::countr_zero(bits));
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
