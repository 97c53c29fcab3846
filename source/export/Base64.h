// Base64 text of binary payloads.
//
// The page previews and the PDF rendition travel inside the XML description as
// Base64 text: the standard alphabet, "=" padding, no line breaks. The encoder is
// on the road of every save and sees megabytes per document, so it has a portable
// path built on 16-byte vectors and, where the processor has AVX2, a 32-byte path
// chosen once at run time; all give the same text byte for byte. The decoder is the encoder's
// inverse and is kept for completeness; nothing on the save road calls it.
//
// All functions are free of state beyond constant tables and may be called from
// any thread.
#pragma once

#include <cstddef>
#include <string>

// The 64 characters of the standard alphabet: "A"-"Z", "a"-"z", "0"-"9", "+", "/".
extern const std::string base64_chars;

// Clears `out`, then fills it with the Base64 text of the `length` bytes at
// `bytes`: 4 * ceil(length / 3) characters, padded with "=".
// REQUIRES: `bytes` points to `length` readable bytes (may be null when length is 0).
void base64_encode(unsigned char const* bytes, unsigned int length, std::string& out);

// Returns the bytes that `text` encodes. Reading stops at the end of the text,
// at the first "=" or at the first character outside the alphabet (a line feed,
// a blank, ...); what follows is ignored. A partial group of two or three
// characters at the stop gives one or two bytes; a single leftover character
// gives nothing. Never fails.
std::string base64_decode(std::string const& text);

// ---------------------------------------------------------------------------
// The encoder's paths, reachable on their own so that tests and benchmarks can
// hold them against each other. Each writes exactly base64_encoded_size(length)
// characters at `text` and nothing else.

// 4 * ceil(length / 3).
inline std::size_t base64_encoded_size(std::size_t length) {
    return (length + 2) / 3 * 4;
}

// Plain C++, one table look-up per two characters; the reference the faster
// paths are held against.
void base64_encode_scalar(unsigned char const* bytes, std::size_t length, char* text);

// 16-byte vectors written with the vector types of GCC and clang, no
// instruction set named: SSE2 on x86-64, NEON on ARM, plain code elsewhere.
// Where the compiler has no such types or the processor stores the highest
// byte first, it is base64_encode_scalar. Runs on any processor.
void base64_encode_portable(unsigned char const* bytes, std::size_t length, char* text);

// True when this processor and operating system can run base64_encode_avx2.
bool base64_avx2_supported();

// The vector path.
// REQUIRES: base64_avx2_supported().
void base64_encode_avx2(unsigned char const* bytes, std::size_t length, char* text);
