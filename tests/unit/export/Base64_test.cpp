/*
 * Checks the Base64 encoder and decoder. The encoder is tested against the standard vectors, for
 * length and padding at every length up to 200, and for its alphabet. The portable path, the AVX2
 * path and the dispatched base64_encode are compared with the scalar path over many lengths, data
 * patterns and start addresses, with guard bytes catching any write past the text. The decoder is
 * tested for where it stops on a character outside the alphabet and for round trips with and
 * without padding. Random inputs come from fixed seeds, so each run sees the same bytes.
 */
#include "export/Base64.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

// A fixed seed makes the bytes repeat from run to run, so a failing length can be rerun as is.
std::vector<unsigned char> RandomBytes(std::size_t count, std::uint32_t seed) {
    std::mt19937 generator(seed);
    std::uniform_int_distribution<int> byte(0, 255);
    std::vector<unsigned char> bytes(count);
    for (unsigned char& b : bytes) {
        b = static_cast<unsigned char>(byte(generator));
    }
    return bytes;
}

// Runs one encoder path into a buffer with guard bytes behind the text, so that
// a path writing past its text shows.
using EncodePath = void (*)(unsigned char const*, std::size_t, char*);

// The buffer holds base64_encoded_size bytes plus 64 '#' guards; only the first size characters
// are returned, after the guards are checked.
std::string EncodeWith(EncodePath path, std::vector<unsigned char> const& bytes) {
    std::size_t const size = base64_encoded_size(bytes.size());
    std::string buffer(size + 64, '#');
    path(bytes.data(), bytes.size(), &buffer[0]);
    EXPECT_EQ(buffer.substr(size), std::string(64, '#'))
        << "wrote past the text, length " << bytes.size();
    return buffer.substr(0, size);
}

// Bytes whose groups of three hold the six-bit values 0..63 in order, over
// and over; shifted by `start` values, so that every value, the last range's
// "+" and "/" among them, falls on every position within a vector.
std::vector<unsigned char> SixBitValuesInOrder(std::size_t count, std::uint32_t start) {
    std::vector<unsigned char> bytes;
    // value wraps through & 63, so a start of 62 gives the groups 62, 63, 0, 1, then 2 to 5, and
    // so on.
    std::uint32_t value = start;
    while (bytes.size() < count) {
        std::uint32_t group = 0;
        for (int i = 0; i < 4; ++i) {
            // Packs four six-bit values into a 24-bit group, which is split below into three
            // bytes, high byte first.
            group = (group << 6) | (value++ & 63);
        }
        bytes.push_back(static_cast<unsigned char>(group >> 16));
        bytes.push_back(static_cast<unsigned char>(group >> 8));
        bytes.push_back(static_cast<unsigned char>(group));
    }
    // The loop adds bytes in threes, so it can overshoot; a count of 4 builds 6 bytes and trims
    // them to 4.
    bytes.resize(count);
    return bytes;
}

}  // namespace

TEST(Base64Encode, MatchesTheStandardVectorsAndClearsTheOutput) {
    static const struct {
        char const* bytes;
        char const* text;
    } cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    for (auto const& c : cases) {
        // out starts non-empty, so the test also shows that base64_encode replaces the text rather
        // than appending to it.
        std::string out = "left over from before";
        base64_encode(reinterpret_cast<unsigned char const*>(c.bytes),
                      static_cast<unsigned int>(std::string(c.bytes).size()), out);
        EXPECT_EQ(out, c.text) << "bytes \"" << c.bytes << "\"";
    }
}

TEST(Base64Encode, ZeroBytesFromANullPointerGiveEmptyText) {
    std::string out = "old";
    base64_encode(nullptr, 0, out);
    EXPECT_EQ(out, "");
}

TEST(Base64Encode, LengthAndPaddingFollowTheLastGroup) {
    for (unsigned int length = 0; length <= 200; ++length) {
        std::vector<unsigned char> const bytes = RandomBytes(length, length);
        std::string out;
        base64_encode(bytes.data(), length, out);
        // Four characters per started group of three bytes; a length of 4 gives (4 + 2) / 3 * 4 =
        // 8.
        ASSERT_EQ(out.size(), (length + 2) / 3 * 4) << "length " << length;
        // Counts the trailing '='. For a length of 4 the text ends in "==", so padding is 2,
        // matching (3 - 1) % 3. For empty text the unsigned arithmetic wraps to 0.
        std::size_t const padding = out.size() - out.find_last_not_of('=') - 1;
        EXPECT_EQ(padding, (3 - length % 3) % 3) << "length " << length;
        // Only alphabet characters and '=' may appear.
        EXPECT_EQ(out.find_first_not_of(base64_chars + "="), std::string::npos);
    }
}

// 48 bytes that hold the six-bit values 0..63 in order encode to the whole
// alphabet; long enough to go through the vector blocks as well.
TEST(Base64Encode, SixBitValuesInOrderGiveTheAlphabet) {
    std::vector<unsigned char> bytes;
    // Sixteen groups of four consecutive values make 48 bytes; the first group, 0, 1, 2, 3, packs
    // to the bytes 0x00 0x10 0x83.
    for (std::uint32_t value = 0; value < 64; value += 4) {
        std::uint32_t const group =
            (value << 18) | ((value + 1) << 12) | ((value + 2) << 6) | (value + 3);
        bytes.push_back(static_cast<unsigned char>(group >> 16));
        bytes.push_back(static_cast<unsigned char>(group >> 8));
        bytes.push_back(static_cast<unsigned char>(group));
    }
    char const* const alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    // Also pins the exported alphabet itself, so a change to base64_chars can't pass unnoticed.
    EXPECT_EQ(base64_chars, alphabet);

    std::string out;
    base64_encode(bytes.data(), static_cast<unsigned int>(bytes.size()), out);
    EXPECT_EQ(out, alphabet);
    // Each path goes through EncodeWith, so each is checked for writing past the text as well as
    // for its result.
    EXPECT_EQ(EncodeWith(&base64_encode_scalar, bytes), alphabet);
    EXPECT_EQ(EncodeWith(&base64_encode_portable, bytes), alphabet);
    if (base64_avx2_supported()) {
        EXPECT_EQ(EncodeWith(&base64_encode_avx2, bytes), alphabet);
    }
}

// The portable path takes 36 bytes a step while 38 are left and hands the
// rest to the scalar code; the lengths cover none, one and several steps, each
// step boundary and each remainder. The inputs are exact-size vectors, so a
// load past the end shows under AddressSanitizer.
TEST(Base64Encode, PortablePathEqualsScalarPath) {
    std::vector<std::size_t> lengths;
    for (std::size_t length = 0; length <= 100; ++length) {
        lengths.push_back(length);
    }
    for (std::size_t steps = 3; steps <= 8; ++steps) {
        // Windows around each multiple of 36, from 2 below to 4 above; for 3 steps these are the
        // lengths 106 to 112.
        for (std::size_t length = 36 * steps - 2; length <= 36 * steps + 4; ++length) {
            lengths.push_back(length);
        }
    }
    lengths.push_back(120 * 1024);
    lengths.push_back(120 * 1024 + 1);

    static const struct {
        char const* what;
        std::vector<unsigned char> (*make)(std::size_t count);
    } patterns[] = {
        {"random",
         [](std::size_t count) { return RandomBytes(count, static_cast<uint32_t>(count)); }},
        {"all zero", [](std::size_t count) { return std::vector<unsigned char>(count, 0x00); }},
        {"all ones", [](std::size_t count) { return std::vector<unsigned char>(count, 0xFF); }},
        {"six-bit values in order",
         [](std::size_t count) { return SixBitValuesInOrder(count, 0); }},
        {"six-bit values from 5", [](std::size_t count) { return SixBitValuesInOrder(count, 5); }},
        {"six-bit values from 62",
         [](std::size_t count) { return SixBitValuesInOrder(count, 62); }},
    };
    for (auto const& pattern : patterns) {
        for (std::size_t const length : lengths) {
            std::vector<unsigned char> const bytes = pattern.make(length);
            // ASSERT ends the test at the first mismatch and names the pattern and length.
            ASSERT_EQ(EncodeWith(&base64_encode_portable, bytes),
                      EncodeWith(&base64_encode_scalar, bytes))
                << pattern.what << ", length " << length;
        }
    }
}

// The input starting at every address within a vector's width of the
// allocation (which runs to the input's end), so that no load relies on an
// alignment the caller does not give.
TEST(Base64Encode, PortablePathEqualsScalarPathAtAnyStartAddress) {
    std::vector<unsigned char> const data = RandomBytes(300, 3);
    for (std::size_t start = 0; start < 16; ++start) {
        // The input always runs to the end of the 300-byte allocation, so a load past the end is
        // caught under AddressSanitizer.
        std::size_t const length = data.size() - start;
        // Both buffers are exact-size and start filled with '#', so a character a path leaves
        // unwritten shows as a mismatch.
        std::string portable(base64_encoded_size(length), '#');
        std::string scalar(portable);
        base64_encode_portable(data.data() + start, length, &portable[0]);
        base64_encode_scalar(data.data() + start, length, &scalar[0]);
        ASSERT_EQ(portable, scalar) << "start " << start;
    }
}

TEST(Base64Encode, Avx2PathEqualsScalarPathOnEveryLength) {
    if (!base64_avx2_supported()) {
        GTEST_SKIP() << "no AVX2 on this processor";
    }
    std::vector<unsigned char> const data = RandomBytes(4100, 7);
    // Every length from 0 to 4100 inclusive; each is copied into an exact-size vector so a load
    // past its end shows.
    for (std::size_t length = 0; length <= data.size(); ++length) {
        std::vector<unsigned char> const bytes(data.begin(), data.begin() + length);
        std::string const scalar = EncodeWith(&base64_encode_scalar, bytes);
        std::string const vector = EncodeWith(&base64_encode_avx2, bytes);
        ASSERT_EQ(vector, scalar) << "length " << length;
    }
}

TEST(Base64Encode, DispatchedPathEqualsScalarPathOnLargeRandomData) {
    static const std::size_t lengths[] = {100000, 120 * 1024 + 1, 1000003};
    std::uint32_t seed = 11;
    for (std::size_t const length : lengths) {
        // The seed is incremented before use, so the three lengths use the seeds 12, 13 and 14.
        std::vector<unsigned char> const bytes = RandomBytes(length, ++seed);
        std::string out;
        // base64_encode picks its path at run time; its output must equal every path that can run
        // on this processor.
        base64_encode(bytes.data(), static_cast<unsigned int>(length), out);
        ASSERT_EQ(out, EncodeWith(&base64_encode_scalar, bytes)) << "length " << length;
        ASSERT_EQ(out, EncodeWith(&base64_encode_portable, bytes)) << "length " << length;
        if (base64_avx2_supported()) {
            ASSERT_EQ(out, EncodeWith(&base64_encode_avx2, bytes)) << "length " << length;
        }
    }
}

TEST(Base64Decode, StopsAtTheFirstStrangerAndKeepsWholeBytes) {
    static const struct {
        char const* what;
        std::string text;
        std::string bytes;
    } cases[] = {
        {"empty", "", ""},
        {"whole groups", "Zm9vYmFy", "foobar"},
        {"padded, one byte in the last group", "Zm9vYg==", "foob"},
        {"padded, two bytes in the last group", "Zm9vYmE=", "fooba"},
        {"unpadded, one byte in the last group", "Zm9vYg", "foob"},
        {"unpadded, two bytes in the last group", "Zm9vYmE", "fooba"},
        {"one leftover character gives nothing", "Zm9vY", "foo"},
        {"a lone character gives nothing", "Z", ""},
        {"stop at the first =", "Zm9v=YmFy", "foo"},
        {"stop at = at the start", "=Zm9v", ""},
        {"stop at a line feed", "Zm9vYmFy\nZm9v", "foobar"},
        {"stop at a blank", "Zm9v YmFy", "foo"},
        {"stop at another ASCII character", "Zm9v*YmFy", "foo"},
        {"stop at a non-ASCII byte", "Zm9v\xC3\xA9YmFy", "foo"},
        {"stop at a zero byte", std::string("Zm9v\0YmFy", 9), "foo"},
        {"stop inside a group", "Zm9vY-mFy", "foo"},
        {"stop after two of a group", "Zm9vYm\nFy", "foob"},
        {"all bits set", "////", "\xFF\xFF\xFF"},
        {"plus and zero bits", "+AA", std::string("\xF8\x00", 2)},
    };
    for (auto const& c : cases) {
        // EXPECT keeps going after a failure, so every failing case is reported.
        EXPECT_EQ(base64_decode(c.text), c.bytes) << c.what;
    }
}

TEST(Base64Decode, GivesBackWhatWasEncodedWithAndWithoutPadding) {
    for (unsigned int length = 0; length <= 300; ++length) {
        std::vector<unsigned char> const bytes = RandomBytes(length, 1000 + length);
        std::string const expected(bytes.begin(), bytes.end());
        std::string text;
        base64_encode(bytes.data(), length, text);
        ASSERT_EQ(base64_decode(text), expected) << "length " << length;
        // Strips the trailing '=', leaving text without padding unchanged; empty text stays empty.
        text.erase(text.find_last_not_of('=') + 1);
        ASSERT_EQ(base64_decode(text), expected) << "length " << length << " without padding";
    }
}
