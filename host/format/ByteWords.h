// Tests on eight bytes at once, for scans of long texts that are mostly
// plain ASCII: each gives a word with a high bit set in the bytes it finds
// (and possibly in bytes above one it finds); only whether the word is zero
// is meant to be used.
#pragma once

#include <cstdint>
#include <cstring>

namespace pagehost::bytewords {

constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
constexpr std::uint64_t kHighs = 0x8080808080808080ULL;

inline std::uint64_t Load(const char* bytes) {
    std::uint64_t word;
    std::memcpy(&word, bytes, sizeof word);
    return word;
}

// Bytes that are zero.
inline std::uint64_t Zero(std::uint64_t word) {
    return (word - kOnes) & ~word & kHighs;
}

// Bytes equal to `c`.
inline std::uint64_t Equal(std::uint64_t word, unsigned char c) {
    return Zero(word ^ (kOnes * c));
}

// Bytes below 0x20.
inline std::uint64_t Control(std::uint64_t word) {
    return (word - kOnes * 0x20) & ~word & kHighs;
}

// Bytes of 0x80 and above.
inline std::uint64_t High(std::uint64_t word) {
    return word & kHighs;
}

}  // namespace pagehost::bytewords
