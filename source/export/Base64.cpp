// Base64 encoder (portable path and dispatch) and decoder.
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

// The eight characters of the six bytes in the top 48 bits of `word`. Where
// the lowest address holds the lowest byte, the four pairs are joined in a
// register and stored at once: one store instead of four.
inline void EncodeSix(std::uint64_t word, char* text) {
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    const std::uint64_t characters = Pair(word >> 52) | Pair((word >> 40) & 0xFFF) << 16 |
                                     Pair((word >> 28) & 0xFFF) << 32 |
                                     Pair((word >> 16) & 0xFFF) << 48;
    std::memcpy(text, &characters, sizeof characters);
#else
    PutPair(text, static_cast<std::uint32_t>(word >> 52));
    PutPair(text + 2, static_cast<std::uint32_t>(word >> 40) & 0xFFF);
    PutPair(text + 4, static_cast<std::uint32_t>(word >> 28) & 0xFFF);
    PutPair(text + 6, static_cast<std::uint32_t>(word >> 16) & 0xFFF);
#endif
}

using EncodeFunction = void (*)(unsigned char const*, std::size_t, char*);

EncodeFunction ChooseEncoder() {
    return base64_avx2_supported() ? &base64_encode_avx2 : &base64_encode_portable;
}

}  // namespace

const std::string base64_chars(kAlphabet, 64);

void base64_encode_portable(unsigned char const* bytes, std::size_t length, char* text) {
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
