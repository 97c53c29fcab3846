/*
 * Checks UTF-8 property values and ASCII XML names before they reach the toolkit. IsXmpText scans
 * ASCII runs eight bytes at a time and hands every other lead byte to DecodeUtf8, rejecting NUL,
 * malformed sequences (length zero), U+FFFE and U+FFFF.
 */
#include "format/XmpText.h"

#include <cstdint>
#include <cstring>

#include "core/Unicode.h"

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
            std::memcpy(&word, s + i, sizeof word);
            const uint64_t high = word & 0x8080808080808080ULL;
            // Sets a lane's high bit for a zero byte, since 0x00 minus one borrows to 0xFF and
            // ~word keeps that bit; a stray hit from a borrow only sends the scan to the byte-wise
            // path.
            const uint64_t zero = (word - 0x0101010101010101ULL) & ~word & 0x8080808080808080ULL;
            if ((high | zero) != 0)
                break;
            i += 8;
        }
        if (i >= n)
            break;
        // Reached when a word holds a high-bit or zero byte, or fewer than eight bytes remain; the
        // byte-wise path then takes one character per step.
        const uint32_t c = s[i];
        if (c < 0x80) {
            if (c == 0)
                return false;
            ++i;
            continue;
        }
        const Decoded d = DecodeUtf8(utf8, i);
        if (d.length == 0 || d.codePoint == 0xFFFE || d.codePoint == 0xFFFF)
            return false;
        i += d.length;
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
