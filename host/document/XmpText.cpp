/*
 * Checks that text is well-formed UTF-8 with no NUL byte and no U+FFFE or U+FFFF, and that a name
 * fits a narrow ASCII form. IsXmpText skims runs of ASCII eight bytes at a time and decodes every
 * other sequence by hand. IsXmlName takes a letter or underscore first, then letters, digits,
 * underscore, dot or hyphen.
 */
#include "document/XmpText.h"

#include <cstdint>
#include <cstring>

namespace pagehost {

bool IsXmpText(std::string_view utf8) {
    const auto* s = reinterpret_cast<const unsigned char*>(utf8.data());
    const size_t n = utf8.size();
    size_t i = 0;
    while (i < n) {
        // Descriptions are mostly ASCII: take eight bytes at a time while no
        // byte has its high bit set or is zero.
        while (i + 8 <= n) {
            uint64_t word;
            // memcpy reads the eight bytes without an aligned load, and byte order does not matter
            // because the test only asks whether any byte matches.
            std::memcpy(&word, s + i, sizeof word);
            const uint64_t high = word & 0x8080808080808080ULL;
            // Subtracting one from each byte sets a byte's high bit through a borrow only where
            // some byte is zero, and ~word drops bytes whose high bit was already set, so a
            // nonzero result means a zero byte.
            const uint64_t zero = (word - 0x0101010101010101ULL) & ~word & 0x8080808080808080ULL;
            if ((high | zero) != 0)
                break;
            i += 8;
        }
        // Fewer than eight bytes remain, or a flagged word was met; the bytes are then checked one
        // at a time.
        if (i >= n)
            break;
        const uint32_t c = s[i];
        if (c < 0x80) {
            if (c == 0)
                return false;
            ++i;
            continue;
        }
        uint32_t cp = 0;
        size_t len = 0;
        uint32_t min = 0;
        // Leads 0xC0, 0xC1 and 0xF5 or above fall to the else branch and are refused outright.
        if (c >= 0xC2 && c < 0xE0) {
            cp = c & 0x1F;
            len = 2;
            min = 0x80;
        } else if (c >= 0xE0 && c < 0xF0) {
            cp = c & 0x0F;
            len = 3;
            min = 0x800;
        } else if (c >= 0xF0 && c < 0xF5) {
            cp = c & 0x07;
            len = 4;
            min = 0x10000;
        } else {
            return false;
        }
        if (n - i < len)
            return false;
        for (size_t k = 1; k < len; ++k) {
            const uint32_t b = s[i + k];
            if ((b & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (b & 0x3F);
        }
        // Unlike utf8ToUtf16, this check also refuses U+FFFE and U+FFFF.
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF) || cp == 0xFFFE ||
            cp == 0xFFFF)
            return false;
        i += len;
    }
    return true;
}

bool IsXmlName(std::string_view name) {
    if (name.empty())
        return false;
    auto letter = [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
    };
    if (!letter(name.front()))
        return false;
    for (char c : name) {
        if (!letter(c) && !(c >= '0' && c <= '9') && c != '.' && c != '-')
            return false;
    }
    return true;
}

}  // namespace pagehost
