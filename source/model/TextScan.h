// TextScan: pieces shared by the passes over long UTF-16 texts (the UTF-8
// conversion and the XML sanitiser). Both find the few units that need a
// decision sixteen at a time, note their positions, and then copy the runs
// between them whole, so that their cost follows the length of the text and
// the number of such units, without a branch per unit.
//
// Only for the text code of source/model; nothing here keeps state.
#pragma once

#include <cstddef>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace text_scan {

// Number of set bits of each byte (SSE2 has no population count).
struct BitCounts {
    uint8_t of[256] = {};
    constexpr BitCounts() {
        for (unsigned b = 0; b < 256; ++b) {
            of[b] = static_cast<uint8_t>(of[b >> 1] + (b & 1));
        }
    }
};
inline constexpr BitCounts kBitCounts{};

// Writes to pos[0...] base plus the position of every set bit of the 16-bit
// mask m, in order, and returns their count. Four positions are written
// whatever the count, which saves the branches that dense hits would make
// unpredictable; those past the count are garbage, not counted, and are
// overwritten by the next call. REQUIRES: pos has room for max(count, 4).
inline size_t flatten(uint32_t m, size_t base, uint16_t* pos) {
    const size_t count = kBitCounts.of[m & 0xFF] + kBitCounts.of[(m >> 8) & 0xFF];
    constexpr uint32_t kPast = 0x10000;
    pos[0] = static_cast<uint16_t>(base + static_cast<size_t>(__builtin_ctz(m | kPast)));
    m &= m - 1;
    pos[1] = static_cast<uint16_t>(base + static_cast<size_t>(__builtin_ctz(m | kPast)));
    m &= m - 1;
    pos[2] = static_cast<uint16_t>(base + static_cast<size_t>(__builtin_ctz(m | kPast)));
    m &= m - 1;
    pos[3] = static_cast<uint16_t>(base + static_cast<size_t>(__builtin_ctz(m | kPast)));
    m &= m - 1;
    for (size_t k = 4; m != 0; ++k) {
        pos[k] = static_cast<uint16_t>(base + static_cast<size_t>(__builtin_ctz(m)));
        m &= m - 1;
    }
    return count;
}

// How far ahead the scans fetch the text, so that it streams in while the
// runs of the part already scanned are copied. A prefetch never faults, past
// the text's end neither.
constexpr size_t kPrefetchBytes = 4096;

#if defined(__SSE2__)
inline __m128i load8(const char16_t* s) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
}

inline void store8(char16_t* o, __m128i v) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(o), v);
}

inline void prefetch(const char16_t* s) {
    _mm_prefetch(reinterpret_cast<const char*>(s) + kPrefetchBytes, _MM_HINT_T0);
}

// Finds the units of src[0, 16 * blocks) for which `classify` (sixteen units
// in, a 16-bit mask of hits out) reports a hit, and writes their positions in
// order to pos, which has room for 16 * blocks + 4; the number of hits.
template <class Classify>
size_t find_hits(const char16_t* src, size_t blocks, const Classify& classify, uint16_t* pos) {
    size_t n = 0;
    size_t b = 0;
    for (; b + 2 <= blocks; b += 2) {
        prefetch(src + 16 * b);
        const uint32_t first = classify(src + 16 * b);
        const uint32_t second = classify(src + 16 * b + 16);
        if ((first | second) != 0) {
            n += flatten(first, 16 * b, pos + n);
            n += flatten(second, 16 * b + 16, pos + n);
        }
    }
    if (b < blocks) {
        n += flatten(classify(src + 16 * b), 16 * b, pos + n);
    }
    return n;
}
#endif

}  // namespace text_scan
