/*
 * Implements the encoding helpers. DecodeUtf8 and DecodeUtf16 read one character at an offset, and
 * AppendUtf8 and AppendUtf16 write one. The whole-text conversions, checks and counts loop over
 * those helpers, advancing by each Decoded length, so they all agree on what a character is.
 */
#include "core/Unicode.h"

namespace pagehost {

namespace {

bool IsContinuation(unsigned char byte) {
    // Continuation bytes have the form 10xxxxxx.
    return (byte & 0xC0) == 0x80;
}

}  // namespace

bool SplitsSurrogatePair(std::u16string_view units, std::size_t at) {
    // Only a position strictly inside the text can split a pair; 0 and units.size() never do.
    return at > 0 && at < units.size() && IsHighSurrogate(units[at - 1]) &&
           IsLowSurrogate(units[at]);
}

bool HoldsSurrogatePair(std::u16string_view units) {
    // Starts at 1 because position 0 can never split a pair.
    for (std::size_t i = 1; i < units.size(); ++i) {
        if (SplitsSurrogatePair(units, i))
            return true;
    }
    return false;
}

bool IsWellFormedUtf16(std::u16string_view units) {
    for (std::size_t i = 0; i < units.size();) {
        const Decoded c = DecodeUtf16(units, i);
        // DecodeUtf16 answers a surrogate value only for a lone surrogate; a pair comes back
        // combined, above U+FFFF.
        if (IsSurrogate(c.codePoint))
            return false;
        i += c.length;
    }
    return true;
}

std::size_t CountCodePoints(std::u16string_view units) {
    std::size_t count = 0;
    // Each step advances by 1 or 2 units, and each step counts one character.
    for (std::size_t i = 0; i < units.size(); i += DecodeUtf16(units, i).length)
        ++count;
    return count;
}

Decoded DecodeUtf8(std::string_view bytes, std::size_t at) {
    const auto lead = static_cast<unsigned char>(bytes[at]);
    if (lead < 0x80)
        return {lead, 1};
    std::size_t length = 0;
    char32_t c = 0;
    char32_t least = 0;
    // The lead byte patterns 110xxxxx, 1110xxxx and 11110xxx give lengths 2, 3 and 4. `least` is
    // the smallest value that needs that length, and it is used below to reject overlong forms.
    if ((lead & 0xE0) == 0xC0) {
        length = 2, c = lead & 0x1F, least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, c = lead & 0x0F, least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, c = lead & 0x07, least = 0x10000;
    } else {
        // A continuation byte or a byte from 0xF8 to 0xFF cannot start a sequence.
        return {};
    }
    // at < bytes.size() is required, so the subtraction cannot wrap.
    if (bytes.size() - at < length)
        return {};
    for (std::size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(bytes[at + k]);
        if (!IsContinuation(next))
            return {};
        // Example: E2 82 AC starts with c = 0x2, then becomes 0x82, then 0x20AC.
        c = (c << 6) | (next & 0x3F);
    }
    // Example: C0 80 decodes to 0, which is below least (0x80), so the overlong form is rejected.
    if (c < least || c > kMaxCodePoint || IsSurrogate(c))
        return {};
    return {c, length};
}

Decoded DecodeUtf16(std::u16string_view units, std::size_t at) {
    const char16_t unit = units[at];
    // The bounds check comes before units[at + 1] is read, so a high surrogate at the end is
    // returned alone.
    if (IsHighSurrogate(unit) && at + 1 < units.size() && IsLowSurrogate(units[at + 1]))
        return {CombineSurrogates(unit, units[at + 1]), 2};
    return {unit, 1};
}

void AppendUtf8(std::string& out, char32_t c) {
    if (IsSurrogate(c) || c > kMaxCodePoint)
        c = kReplacementCharacter;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        // The largest value, 0x10FFFF, shifted right by 18 is 4, so the lead byte is at most 0xF4.
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

void AppendUtf16(std::u16string& out, char32_t c) {
    if (c > kMaxCodePoint) {
        out += static_cast<char16_t>(kReplacementCharacter);
    } else if (c > 0xFFFF) {
        // Example: U+1F600 gives v = 0xF600, high = 0xD800 + 0x3D = 0xD83D and low = 0xDC00 +
        // 0x200 = 0xDE00.
        const char32_t v = c - 0x10000;
        out += static_cast<char16_t>(0xD800 + (v >> 10));
        out += static_cast<char16_t>(0xDC00 + (v & 0x3FF));
    } else {
        out += static_cast<char16_t>(c);
    }
}

std::optional<std::u16string> Utf8ToUtf16(std::string_view utf8, Malformed policy) {
    std::u16string out;
    // A UTF-8 byte never yields more than one UTF-16 unit, and four bytes yield at most two, so
    // the output never outgrows this reservation.
    out.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        const auto byte = static_cast<unsigned char>(utf8[i]);
        // ASCII bytes are copied directly without a call to the decoder.
        if (byte < 0x80) {
            out += static_cast<char16_t>(byte);
            ++i;
            continue;
        }
        const Decoded c = DecodeUtf8(utf8, i);
        if (c.length == 0) {
            if (policy == Malformed::kRefuse)
                return std::nullopt;
            out += static_cast<char16_t>(kReplacementCharacter);
            // The walk moves on by one byte only. Example: E2 82 41 gives U+FFFD for E2, U+FFFD
            // for the stray 82, and then 'A'.
            ++i;
            continue;
        }
        AppendUtf16(out, c.codePoint);
        i += c.length;
    }
    return out;
}

std::optional<std::string> Utf16ToUtf8(std::u16string_view utf16, Malformed policy) {
    std::string out;
    // Only a lower bound: most units take one or more bytes.
    out.reserve(utf16.size());
    std::size_t i = 0;
    while (i < utf16.size()) {
        const Decoded c = DecodeUtf16(utf16, i);
        // A surrogate value here is always a lone one, because pairs arrive combined.
        if (IsSurrogate(c.codePoint) && policy == Malformed::kRefuse)
            return std::nullopt;
        AppendUtf8(out, c.codePoint);  // a lone surrogate becomes U+FFFD
        i += c.length;
    }
    return out;
}

bool IsWellFormedUtf8(std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size();) {
        // The first position where no well-formed sequence starts ends the check.
        const std::size_t length = DecodeUtf8(bytes, i).length;
        if (length == 0)
            return false;
        i += length;
    }
    return true;
}

}  // namespace pagehost
