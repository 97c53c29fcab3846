// Base64 encoder (scalar and portable paths, dispatch) and decoder.
#include "export/Base64.h"

#include <cstdint>
#include <cstring>

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
static_assert(sizeof(kAlphabet) == 65, "the alphabet has 64 characters");

// Every 12-bit value mapped to its two characters: one table look-up per two
// characters instead of one per character. 8 KiB, so it stays in the L1 cache.
struct CharPairs {
    char chars[2 * 4096];
};

constexpr CharPairs MakeCharPairs() {
    CharPairs pairs{};
    for (int value = 0; value < 4096; ++value) {
        pairs.chars[2 * value] = kAlphabet[value >> 6];
        pairs.chars[2 * value + 1] = kAlphabet[value & 63];
    }
    return pairs;
}

constexpr CharPairs kCharPairs = MakeCharPairs();

// Six-bit value of each byte, or -1 for a byte outside the alphabet. The
// alphabet is fixed ASCII; bytes that some locale counts as letters are not in
// it and must end the text like any other stranger.
struct SextetTable {
    std::int8_t values[256];
};

constexpr SextetTable MakeSextetTable() {
    SextetTable table{};
    for (int byte = 0; byte < 256; ++byte) {
        table.values[byte] = -1;
    }
    for (int value = 0; value < 64; ++value) {
        table.values[static_cast<unsigned char>(kAlphabet[value])] =
            static_cast<std::int8_t>(value);
    }
    return table;
}

constexpr SextetTable kSextets = MakeSextetTable();

inline void PutPair(char* text, std::uint32_t twelveBits) {
    std::memcpy(text, &kCharPairs.chars[2 * twelveBits], 2);
}

// The first six bytes at `bytes`, most significant first, in the top 48 bits.
// REQUIRES: eight readable bytes at `bytes`.
inline std::uint64_t LoadBigEndian64(unsigned char const* bytes) {
    std::uint64_t word = 0;
    std::memcpy(&word, bytes, sizeof word);
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    word = __builtin_bswap64(word);
#endif
    return word;
}

// The two characters of a 12-bit value as they lie in memory.
inline std::uint64_t Pair(std::uint64_t twelveBits) {
    std::uint16_t pair;
    std::memcpy(&pair, &kCharPairs.chars[2 * twelveBits], 2);
    return pair;
}

// The eight characters of the six bytes in the top 48 bits of `word`, one
// store per pair.
inline void EncodeSixByPairs(std::uint64_t word, char* text) {
    PutPair(text, static_cast<std::uint32_t>(word >> 52));
    PutPair(text + 2, static_cast<std::uint32_t>(word >> 40) & 0xFFF);
    PutPair(text + 4, static_cast<std::uint32_t>(word >> 28) & 0xFFF);
    PutPair(text + 6, static_cast<std::uint32_t>(word >> 16) & 0xFFF);
}

// The same characters. Where the lowest address holds the lowest byte, the
// four pairs are joined in a register and stored at once: one store instead
// of four.
inline void EncodeSix(std::uint64_t word, char* text) {
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    const std::uint64_t characters = Pair(word >> 52) | Pair((word >> 40) & 0xFFF) << 16 |
                                     Pair((word >> 28) & 0xFFF) << 32 |
                                     Pair((word >> 16) & 0xFFF) << 48;
    std::memcpy(text, &characters, sizeof characters);
#else
    EncodeSixByPairs(word, text);
#endif
}

// ---------------------------------------------------------------------------
// The 16-byte vector path. The vector types lower to SSE2 on x86-64, which has
// no byte shuffle, so every step below keeps to what all targets do in one or
// two instructions: lane-wise logic, shifts and 16-bit products (a product by
// a power of two moves each 16-bit lane by its own amount), and 32-bit lane
// interleaves. The lanes are read lowest byte first, hence little-endian only.
#if defined(__GNUC__) && defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
#define BASE64_VECTOR_PATH 1

typedef std::int8_t I8x16 __attribute__((vector_size(16)));
typedef std::uint16_t U16x8 __attribute__((vector_size(16)));
typedef std::uint32_t U32x4 __attribute__((vector_size(16)));
typedef std::uint64_t U64x2 __attribute__((vector_size(16)));

inline U32x4 Load16(unsigned char const* bytes) {
    U32x4 lanes;
    std::memcpy(&lanes, bytes, sizeof lanes);
    return lanes;
}

// Lanes 0, 1 of `a` and `b` interleaved, then the same for lanes 2, 3; and
// the low or the high halves of two vectors joined.
#if defined(__clang__) || __GNUC__ >= 12
inline U32x4 InterleaveLow(U32x4 a, U32x4 b) {
    return __builtin_shufflevector(a, b, 0, 4, 1, 5);
}
inline U32x4 InterleaveHigh(U32x4 a, U32x4 b) {
    return __builtin_shufflevector(a, b, 2, 6, 3, 7);
}
inline U32x4 JoinLowHalves(U32x4 a, U32x4 b) {
    return reinterpret_cast<U32x4>(
        __builtin_shufflevector(reinterpret_cast<U64x2>(a), reinterpret_cast<U64x2>(b), 0, 2));
}
inline U32x4 JoinHighHalves(U32x4 a, U32x4 b) {
    return reinterpret_cast<U32x4>(
        __builtin_shufflevector(reinterpret_cast<U64x2>(a), reinterpret_cast<U64x2>(b), 1, 3));
}
#else
inline U32x4 InterleaveLow(U32x4 a, U32x4 b) {
    return __builtin_shuffle(a, b, U32x4{0, 4, 1, 5});
}
inline U32x4 InterleaveHigh(U32x4 a, U32x4 b) {
    return __builtin_shuffle(a, b, U32x4{2, 6, 3, 7});
}
inline U32x4 JoinLowHalves(U32x4 a, U32x4 b) {
    return reinterpret_cast<U32x4>(
        __builtin_shuffle(reinterpret_cast<U64x2>(a), reinterpret_cast<U64x2>(b), U64x2{0, 2}));
}
inline U32x4 JoinHighHalves(U32x4 a, U32x4 b) {
    return reinterpret_cast<U32x4>(
        __builtin_shuffle(reinterpret_cast<U64x2>(a), reinterpret_cast<U64x2>(b), U64x2{1, 3}));
}
#endif

// Each 32-bit lane holds a group of three bytes a, b, c in its low three
// bytes (and anything in the fourth); the result holds the group's four
// six-bit values in the lane's four bytes, the first at the lowest address.
inline I8x16 SplitSextets(U32x4 groups) {
    // a >> 2 to byte 0 and c >> 6 to byte 2: the low 16-bit half first moves
    // its field up by four, then both halves move down by six.
    U16x8 const aHighCHigh =
        (reinterpret_cast<U16x8>(groups & 0x00C000FCu) * U16x8{16, 1, 16, 1, 16, 1, 16, 1}) >> 6;
    // (a & 3) << 4 to byte 1 and c & 63 to byte 3: each half moves up by its factor.
    U16x8 const aLowCLow = reinterpret_cast<U16x8>(groups & 0x003F0003u) *
                           U16x8{4096, 256, 4096, 256, 4096, 256, 4096, 256};
    // b >> 4 to byte 1 and (b & 15) << 2 to byte 2; the second crosses into
    // the high half, so both take whole-lane shifts.
    U32x4 const bHigh = (groups >> 4) & 0x00000F00u;
    U32x4 const bLow = (groups << 10) & 0x003C0000u;
    return reinterpret_cast<I8x16>(reinterpret_cast<U32x4>(aHighCHigh) |
                                   reinterpret_cast<U32x4>(aLowCLow) | bHigh | bLow);
}

// Six-bit values to characters: each range of the alphabet (A-Z, a-z, 0-9,
// "+", "/") is the value plus a fixed offset, and every threshold passed adds
// the change to the next range's offset. Six-bit values are positive, so
// signed comparisons serve.
inline I8x16 ToCharacters(I8x16 sextets) {
    I8x16 offset = (sextets > 25) & ('a' - 26 - 'A');
    offset += (sextets > 51) & ('0' - 52 - ('a' - 26));
    offset += (sextets > 61) & ('+' - 62 - ('0' - 52));
    offset += (sextets > 62) & ('/' - 63 - ('+' - 62));
    return sextets + 'A' + offset;
}

// 24 bytes to 32 characters.
// REQUIRES: 25 readable bytes at `bytes`.
inline void EncodeTwentyFour(unsigned char const* bytes, char* text) {
    // Loads from 0, 3, 6 and 9 bytes on: lane 0 of each starts the groups at
    // 0, 3, 6 and 9, lane 3 of each those at 12, 15, 18 and 21.
    U32x4 const from0 = Load16(bytes);
    U32x4 const from3 = Load16(bytes + 3);
    U32x4 const from6 = Load16(bytes + 6);
    U32x4 const from9 = Load16(bytes + 9);
    U32x4 const first = JoinLowHalves(InterleaveLow(from0, from3), InterleaveLow(from6, from9));
    U32x4 const second = JoinHighHalves(InterleaveHigh(from0, from3), InterleaveHigh(from6, from9));
    I8x16 const firstText = ToCharacters(SplitSextets(first));
    I8x16 const secondText = ToCharacters(SplitSextets(second));
    std::memcpy(text, &firstText, 16);
    std::memcpy(text + 16, &secondText, 16);
}
#endif

using EncodeFunction = void (*)(unsigned char const*, std::size_t, char*);

EncodeFunction ChooseEncoder() {
    return base64_avx2_supported() ? &base64_encode_avx2 : &base64_encode_portable;
}

}  // namespace

const std::string base64_chars(kAlphabet, 64);

void base64_encode_scalar(unsigned char const* bytes, std::size_t length, char* text) {
    // Six bytes per eight-byte load, two loads per step; the loads must stay
    // inside the input, so the last few bytes go through the three-byte loop.
    while (length >= 14) {
        EncodeSix(LoadBigEndian64(bytes), text);
        EncodeSix(LoadBigEndian64(bytes + 6), text + 8);
        bytes += 12;
        length -= 12;
        text += 16;
    }
    if (length >= 8) {
        EncodeSix(LoadBigEndian64(bytes), text);
        bytes += 6;
        length -= 6;
        text += 8;
    }
    while (length >= 3) {
        std::uint32_t const group =
            (std::uint32_t{bytes[0]} << 16) | (std::uint32_t{bytes[1]} << 8) | bytes[2];
        PutPair(text, group >> 12);
        PutPair(text + 2, group & 0xFFF);
        bytes += 3;
        length -= 3;
        text += 4;
    }
    if (length == 0) {
        return;
    }
    // A last group of one or two bytes, filled up with zero bits.
    std::uint32_t group = std::uint32_t{bytes[0]} << 16;
    if (length == 2) {
        group |= std::uint32_t{bytes[1]} << 8;
    }
    text[0] = kAlphabet[group >> 18];
    text[1] = kAlphabet[(group >> 12) & 63];
    text[2] = length == 2 ? kAlphabet[(group >> 6) & 63] : '=';
    text[3] = '=';
}

void base64_encode_portable(unsigned char const* bytes, std::size_t length, char* text) {
#if defined(BASE64_VECTOR_PATH)
    // 36 bytes per step: 24 through the vectors and 12 through the pair table.
    // The table's work runs on the integer units beside the vector units, and
    // the mix is faster than either alone; the integer side is then the
    // busier one, so its pairs are stored one by one rather than joined by
    // shifts. The last load of a step reads up to byte 37.
    while (length >= 38) {
        EncodeTwentyFour(bytes, text);
        EncodeSixByPairs(LoadBigEndian64(bytes + 24), text + 32);
        EncodeSixByPairs(LoadBigEndian64(bytes + 30), text + 40);
        bytes += 36;
        length -= 36;
        text += 48;
    }
#endif
    base64_encode_scalar(bytes, length, text);
}

void base64_encode(unsigned char const* bytes, unsigned int length, std::string& out) {
    if (length == 0) {
        out.clear();
        return;
    }
    static EncodeFunction const encode = ChooseEncoder();
    // Every character is overwritten below, so the old text may stay in place:
    // a string reused from save to save then costs no zero fill.
    out.resize(base64_encoded_size(length));
    encode(bytes, length, &out[0]);
}

std::string base64_decode(std::string const& text) {
    std::string bytes;
    bytes.reserve(text.size() / 4 * 3 + 2);

    std::uint32_t group = 0;  // accepted six-bit values, oldest first
    int count = 0;            // how many are in `group`
    for (char const c : text) {
        int const value = kSextets.values[static_cast<unsigned char>(c)];
        if (value < 0) {
            break;  // "=", a line feed, a blank or any other stranger
        }
        group = (group << 6) | static_cast<std::uint32_t>(value);
        if (++count == 4) {
            bytes.push_back(static_cast<char>(group >> 16));
            bytes.push_back(static_cast<char>((group >> 8) & 0xFF));
            bytes.push_back(static_cast<char>(group & 0xFF));
            group = 0;
            count = 0;
        }
    }
    // Two characters carry one whole byte, three carry two; one carries none.
    if (count == 2) {
        bytes.push_back(static_cast<char>(group >> 4));
    } else if (count == 3) {
        bytes.push_back(static_cast<char>(group >> 10));
        bytes.push_back(static_cast<char>((group >> 2) & 0xFF));
    }
    return bytes;
}
