#include "format/JsonText.h"

#include <cstdint>
#include <cstring>

namespace pagehost {

namespace {

constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
constexpr std::uint64_t kHighs = 0x8080808080808080ULL;

// High bit set in each byte of `word` that is zero (and possibly in bytes
// above one that is; only whether any is set is used).
inline std::uint64_t zeroBytes(std::uint64_t word) {
    return (word - kOnes) & ~word & kHighs;
}

// Whether any of the eight bytes at `bytes` needs a look of its own: a
// control character, a quote, a backslash or a byte of a non-ASCII
// character.
inline bool needsCare(const unsigned char* bytes) {
    std::uint64_t word;
    std::memcpy(&word, bytes, sizeof word);
    const std::uint64_t control = (word - 0x2020202020202020ULL) & ~word & kHighs;
    const std::uint64_t quote = zeroBytes(word ^ (kOnes * '"'));
    const std::uint64_t backslash = zeroBytes(word ^ (kOnes * '\\'));
    return ((word & kHighs) | control | quote | backslash) != 0;
}

// The length of the well-formed UTF-8 character at bytes[i] whose first byte
// is 0x80 or above; 0 when it is not well-formed.
std::size_t characterLength(const unsigned char* bytes, std::size_t i, std::size_t n) {
    const unsigned c = bytes[i];
    std::size_t length = 0;
    unsigned low = 0x80;  // bounds of the second byte
    unsigned high = 0xBF;
    if (c >= 0xC2 && c <= 0xDF) {
        length = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        length = 3;
        if (c == 0xE0)
            low = 0xA0;  // no overlong forms
        if (c == 0xED)
            high = 0x9F;  // no surrogates
    } else if (c >= 0xF0 && c <= 0xF4) {
        length = 4;
        if (c == 0xF0)
            low = 0x90;
        if (c == 0xF4)
            high = 0x8F;  // nothing past U+10FFFF
    } else {
        return 0;
    }
    if (n - i < length || bytes[i + 1] < low || bytes[i + 1] > high)
        return 0;
    for (std::size_t k = 2; k < length; ++k) {
        if ((bytes[i + k] & 0xC0) != 0x80)
            return 0;
    }
    return length;
}

// The escape of an ASCII byte, or null when it stands as it is.
const char* escapeOf(unsigned char c, char (&buffer)[8]) {
    switch (c) {
        case '"':
            return "\\\"";
        case '\\':
            return "\\\\";
        case '\b':
            return "\\b";
        case '\t':
            return "\\t";
        case '\n':
            return "\\n";
        case '\f':
            return "\\f";
        case '\r':
            return "\\r";
        default:
            break;
    }
    if (c >= 0x20)
        return nullptr;
    static const char kHex[] = "0123456789abcdef";
    std::memcpy(buffer, "\\u00", 4);
    buffer[4] = kHex[c >> 4];
    buffer[5] = kHex[c & 15];
    buffer[6] = '\0';
    return buffer;
}

// Walks `text`, handing each run of bytes that stand as they are to
// `plain(begin, count)` and each escape to `escaped(text)`. False at the
// first byte that is not well-formed UTF-8.
template <typename Plain, typename Escaped>
bool walk(std::string_view text, Plain plain, Escaped escaped) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    std::size_t run = 0;  // start of the current run of plain bytes
    std::size_t i = 0;
    char buffer[8];
    while (i < n) {
        if (i + 8 <= n && !needsCare(bytes + i)) {
            i += 8;
            continue;
        }
        const unsigned char c = bytes[i];
        if (c >= 0x80) {
            const std::size_t length = characterLength(bytes, i, n);
            if (length == 0)
                return false;
            i += length;
            continue;
        }
        const char* escape = escapeOf(c, buffer);
        if (!escape) {
            ++i;
            continue;
        }
        plain(run, i - run);
        escaped(escape);
        run = ++i;
    }
    plain(run, n - run);
    return true;
}

}  // namespace

std::optional<std::size_t> jsonStringLength(std::string_view text) {
    std::size_t length = 0;
    const bool wellFormed = walk(
        text, [&](std::size_t, std::size_t count) { length += count; },
        [&](const char* escape) { length += std::strlen(escape); });
    if (!wellFormed)
        return std::nullopt;
    return length;
}

void appendJsonString(std::string& out, std::string_view text) {
    walk(
        text, [&](std::size_t begin, std::size_t count) { out.append(text.data() + begin, count); },
        [&](const char* escape) { out += escape; });
}

}  // namespace pagehost
