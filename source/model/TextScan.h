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

// For every byte value: the positions of its set bits in rising order, zero
// padded, and how many there are.
struct BitPositions {
    uint8_t of[256][8] = {};
    uint8_t count[256] = {};
    constexpr BitPositions() {
        for (unsigned b = 0; b < 256; ++b) {
            for (unsigned k = 0; k < 8; ++k) {
                if ((b >> k) & 1) {
                    of[b][count[b]++] = static_cast<uint8_t>(k);
                }
            }
        }
    }
};
inline constexpr BitPositions kBitPositions{};

// How far ahead the scans fetch the text, so that it streams in while the
// runs of the part already scanned are copied. A prefetch never faults, past
// the text's end neither.
constexpr size_t kPrefetchBytes = 4096;

#if defined(__SSE2__)
// How many whole blocks of sixteen of the `count` units (or bytes) of a chunk
// a scan may cover when `avail` are readable from the chunk's start: the run
// copies that follow the scan read up to 32 past a run's end.
inline size_t scan_blocks(size_t count, size_t avail) {
    const size_t safe = avail >= count + 32 ? count : avail >= 32 ? avail - 32 : 0;
    return (safe < count ? safe : count) / 16;
}

inline __m128i load8(const char16_t* s) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
}

inline void store8(char16_t* o, __m128i v) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(o), v);
}

inline void prefetch(const void* s) {
    _mm_prefetch(static_cast<const char*>(s) + kPrefetchBytes, _MM_HINT_T0);
}

// Writes to pos[0...] base plus the position of every set bit of the byte
// `bits`, in order, and returns their count. Eight positions are written
// whatever the count, from a table, so that no branch depends on the bits;
// those past the count are garbage and are overwritten by the next call.
// REQUIRES: pos has room for 8; base + 7 fits in 16 bits.
inline size_t flatten8(uint32_t bits, size_t base, uint16_t* pos) {
    const __m128i offsets =
        _mm_loadl_epi64(reinterpret_cast<const __m128i*>(kBitPositions.of[bits]));
    const __m128i positions = _mm_add_epi16(_mm_unpacklo_epi8(offsets, _mm_setzero_si128()),
                                            _mm_set1_epi16(static_cast<int16_t>(base)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(pos), positions);
    return kBitPositions.count[bits];
}

// The same for the 16 bits of m.
inline size_t flatten(uint32_t m, size_t base, uint16_t* pos) {
    const size_t n = flatten8(m & 0xFF, base, pos);
    return n + flatten8((m >> 8) & 0xFF, base + 8, pos + n);
}

// Finds the units (UTF-16 units or UTF-8 bytes) of src[0, 16 * blocks) for
// which `classify` (sixteen of them in, a 16-bit mask of hits out) reports a
// hit, and writes their positions in order to pos, which has room for
// 16 * blocks + 16; the number of hits.
template <class Unit, class Classify>
size_t find_hits(const Unit* src, size_t blocks, const Classify& classify, uint16_t* pos) {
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
