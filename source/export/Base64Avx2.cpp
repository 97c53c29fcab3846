// Vector path of the Base64 encoder: 24 bytes in, 32 characters out per step.
//
// The functions are compiled for AVX2 by attribute, not by a compiler flag, so
// the rest of the plug-in keeps running on processors without it; the encoder
// calls this path only after base64_avx2_supported() said yes.
#include "export/Base64.h"

#if defined(__x86_64__) || defined(__i386__)

#include <immintrin.h>

namespace {

// 24 input bytes to 32 six-bit values, one per byte. `spread` picks each
// lane's twelve bytes out of its sixteen (see the two masks below).
__attribute__((target("avx2"))) inline __m256i SplitSextets(__m256i input, __m256i spread) {
    // Each group of three bytes a, b, c becomes the 32-bit word with bytes
    // b, a, c, b: its low half holds a:b and its high half b:c, both most
    // significant first, so each of the four six-bit fields sits at a fixed
    // place within a 16-bit half.
    __m256i const words = _mm256_shuffle_epi8(input, spread);

    // First and third fields (bits 10-15 of a:b, bits 6-11 of b:c) moved down
    // to bytes 0 and 2 by taking the high half of a product.
    __m256i const firstThird = _mm256_mulhi_epu16(
        _mm256_and_si256(words, _mm256_set1_epi32(0x0FC0FC00)), _mm256_set1_epi32(0x04000040));
    // Second and fourth fields (bits 4-9 of a:b, bits 0-5 of b:c) moved up to
    // bytes 1 and 3 by taking the low half of a product.
    __m256i const secondFourth = _mm256_mullo_epi16(
        _mm256_and_si256(words, _mm256_set1_epi32(0x003F03F0)), _mm256_set1_epi32(0x01000010));
    return _mm256_or_si256(firstThird, secondFourth);
}

// Six-bit values to the characters of the alphabet. Each value falls into one
// of five ranges (A-Z, a-z, 0-9, "+", "/"), and each range is the value plus a
// fixed offset; the range picks the offset out of a 16-entry table.
__attribute__((target("avx2"))) inline __m256i ToCharacters(__m256i sextets) {
    // 0-25 -> 0, 26-51 -> 1, 52-61 -> 2..11, 62 -> 12, 63 -> 13.
    __m256i const aboveUpper = _mm256_cmpgt_epi8(sextets, _mm256_set1_epi8(25));
    __m256i const range =
        _mm256_sub_epi8(_mm256_subs_epu8(sextets, _mm256_set1_epi8(51)), aboveUpper);

    __m256i const offsets =
        _mm256_setr_epi8('A', 'a' - 26, '0' - 52, '0' - 52, '0' - 52, '0' - 52, '0' - 52, '0' - 52,
                         '0' - 52, '0' - 52, '0' - 52, '0' - 52, '+' - 62, '/' - 63, 0, 0, 'A',
                         'a' - 26, '0' - 52, '0' - 52, '0' - 52, '0' - 52, '0' - 52, '0' - 52,
                         '0' - 52, '0' - 52, '0' - 52, '0' - 52, '+' - 62, '/' - 63, 0, 0);
    return _mm256_add_epi8(sextets, _mm256_shuffle_epi8(offsets, range));
}

// Both lanes take bytes 0-11 of their sixteen.
__attribute__((target("avx2"))) inline __m256i SpreadFromLaneStarts() {
    return _mm256_setr_epi8(1, 0, 2, 1, 4, 3, 5, 4, 7, 6, 8, 7, 10, 9, 11, 10,  //
                            1, 0, 2, 1, 4, 3, 5, 4, 7, 6, 8, 7, 10, 9, 11, 10);
}

// The low lane takes bytes 4-15 of its sixteen, the high lane bytes 0-11: the
// layout of one 32-byte load that starts four bytes before the block.
__attribute__((target("avx2"))) inline __m256i SpreadFromFourBefore() {
    return _mm256_setr_epi8(5, 4, 6, 5, 8, 7, 9, 8, 11, 10, 12, 11, 14, 13, 15, 14,  //
                            1, 0, 2, 1, 4, 3, 5, 4, 7, 6, 8, 7, 10, 9, 11, 10);
}

// The first block, which has nothing before it: two 16-byte loads.
// REQUIRES: 28 readable bytes at `bytes`.
__attribute__((target("avx2"))) inline void EncodeFirstBlock(unsigned char const* bytes,
                                                             char* text) {
    __m128i const low = _mm_loadu_si128(reinterpret_cast<__m128i const*>(bytes));
    __m128i const high = _mm_loadu_si128(reinterpret_cast<__m128i const*>(bytes + 12));
    __m256i const input = _mm256_inserti128_si256(_mm256_castsi128_si256(low), high, 1);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(text),
                        ToCharacters(SplitSextets(input, SpreadFromLaneStarts())));
}

// Any later block: one 32-byte load from four bytes before it, which spares
// the lane insert.
// REQUIRES: 4 readable bytes before `bytes` and 28 from `bytes` on.
__attribute__((target("avx2"))) inline void EncodeBlock(unsigned char const* bytes, char* text,
                                                        __m256i spread) {
    __m256i const input = _mm256_loadu_si256(reinterpret_cast<__m256i const*>(bytes - 4));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(text),
                        ToCharacters(SplitSextets(input, spread)));
}

}  // namespace

bool base64_avx2_supported() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
}

__attribute__((target("avx2"))) void base64_encode_avx2(unsigned char const* bytes,
                                                        std::size_t length, char* text) {
    if (length >= 28) {
        EncodeFirstBlock(bytes, text);
        bytes += 24;
        length -= 24;
        text += 32;
    }
    __m256i const spread = SpreadFromFourBefore();
    // Two blocks per step keep both multipliers busy.
    while (length >= 52) {
        EncodeBlock(bytes, text, spread);
        EncodeBlock(bytes + 24, text + 32, spread);
        bytes += 48;
        length -= 48;
        text += 64;
    }
    while (length >= 28) {
        EncodeBlock(bytes, text, spread);
        bytes += 24;
        length -= 24;
        text += 32;
    }
    // Fewer than 28 bytes left: a block would read past the input. Blocks are
    // whole groups of three, so the rest starts on a group boundary.
    base64_encode_scalar(bytes, length, text);
}

#else  // not x86: only the portable path exists

bool base64_avx2_supported() {
    return false;
}

void base64_encode_avx2(unsigned char const* bytes, std::size_t length, char* text) {
    base64_encode_portable(bytes, length, text);
}

#endif
