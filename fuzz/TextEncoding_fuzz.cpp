// The plug-in's UTF-16/UTF-8 conversions against a plain reference. The
// input is read both ways: as UTF-8 bytes and as UTF-16 units (two bytes
// each, in host order). Valid text goes round both ways unchanged; text
// that ends early (U+0000, a lone surrogate) converts up to there, and bytes
// that are no UTF-8 leave the target untouched.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "PMString.h"
#include "model/TextEncoding.h"

namespace {

// Aborts so that the fuzzer keeps the input as a crash.
[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "TextEncoding: %s\n", what);
    std::abort();
}

// Decodes strict UTF-8 (no overlong forms, no surrogates, nothing past
// U+10FFFF) into UTF-16 units; false for anything else.
bool ReferenceDecode(const std::string& bytes, std::u16string& units) {
    units.clear();
    for (std::size_t i = 0; i < bytes.size();) {
        const unsigned char b = static_cast<unsigned char>(bytes[i]);
        std::size_t length = 0;
        uint32_t cp = 0;
        uint32_t least = 0;
        if (b < 0x80) {
            length = 1, cp = b;
        } else if ((b & 0xE0) == 0xC0) {
            length = 2, cp = b & 0x1F, least = 0x80;
        } else if ((b & 0xF0) == 0xE0) {
            length = 3, cp = b & 0x0F, least = 0x800;
        } else if ((b & 0xF8) == 0xF0) {
            length = 4, cp = b & 0x07, least = 0x10000;
        } else {
            return false;
        }
        // A sequence cut short by the end of the bytes is refused rather than read past the end.
        if (i + length > bytes.size())
            return false;
        for (std::size_t k = 1; k < length; ++k) {
            const unsigned char c = static_cast<unsigned char>(bytes[i + k]);
            if ((c & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (c & 0x3F);
        }
        if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        // Above U+FFFF the code point becomes a pair. For example, U+1F600 leaves 0xF600; its top
        // bits 0x3D give 0xD83D, and its low bits 0x200 give 0xDE00.
        if (cp >= 0x10000) {
            units += static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
            units += static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
        } else {
            units += static_cast<char16_t>(cp);
        }
        i += length;
    }
    return true;
}

// The units up to the first U+0000 or lone surrogate, and their UTF-8.
void ReferenceEncode(const std::u16string& units, std::u16string& kept, std::string& bytes) {
    kept.clear();
    bytes.clear();
    for (std::size_t i = 0; i < units.size(); ++i) {
        uint32_t cp = units[i];
        // Returning here leaves `kept` and `bytes` holding only the prefix before the stop.
        if (cp == 0)
            return;
        if (cp >= 0xD800 && cp <= 0xDFFF) {
            // A low surrogate first, or a high one not followed by a low one, counts as lone and
            // ends the text.
            if (cp >= 0xDC00 || i + 1 >= units.size() || (units[i + 1] & 0xFC00) != 0xDC00)
                return;
            cp = 0x10000 + ((cp - 0xD800) << 10) + (units[i + 1] - 0xDC00u);
            kept += units[i];
            kept += units[++i];
        } else {
            kept += units[i];
        }
        // The byte count follows the code point's range: one byte below 0x80, two below 0x800,
        // three below 0x10000, four above.
        if (cp < 0x80) {
            bytes += static_cast<char>(cp);
        } else if (cp < 0x800) {
            bytes += static_cast<char>(0xC0 | (cp >> 6));
            bytes += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            bytes += static_cast<char>(0xE0 | (cp >> 12));
            bytes += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            bytes += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            bytes += static_cast<char>(0xF0 | (cp >> 18));
            bytes += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            bytes += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            bytes += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
}

// The target is filled with this first, so a conversion that writes nothing is seen.
const std::u16string kUntouched = u"\xFFFD untouched";

void CheckUtf8(const std::string& input) {
    PMString out{std::u16string(kUntouched)};
    convert_strutf_to_pm(input, out);
    // Up to the first zero byte.
    const std::string text = input.substr(0, input.find('\0'));
    std::u16string expected;
    // Only the bytes before the first zero byte must be valid, so "A\0\xFF" is checked as "A".
    // Empty input must leave the target alone.
    if (input.empty() || !ReferenceDecode(text, expected)) {
        if (out.Units() != kUntouched)
            Fail("bytes that are no UTF-8 changed the target");
        return;
    }
    if (out.Units() != expected)
        Fail("valid UTF-8 decodes to other units than the reference's");
    // An input that starts with a zero byte gives no units. Converting those back would leave
    // `back` as "untouched", as CheckUtf16 requires for empty text.
    if (text.empty())
        return;
    std::string back = "untouched";
    convert_pm_to_strutf(out, back);
    if (back != text)
        Fail("valid UTF-8 does not come back from its units unchanged");
}

void CheckUtf16(const std::u16string& units) {
    std::string out = "untouched";
    convert_pm_to_strutf(PMString(units), out);
    if (units.empty()) {
        if (out != "untouched")
            Fail("an empty text changed the target");
        return;
    }
    std::u16string kept;
    std::string expected;
    // The reference gives both the units kept before any stop and their UTF-8.
    ReferenceEncode(units, kept, expected);
    if (out != expected)
        Fail("UTF-16 encodes to other bytes than the reference's");
    if (out.find('\0') != std::string::npos)
        Fail("the UTF-8 holds a zero byte");
    // Empty output from non-empty units means the first unit stopped the text. Converting it back
    // would leave `back` untouched, as empty UTF-8 must.
    if (out.empty())
        return;
    PMString back{std::u16string(kUntouched)};
    convert_strutf_to_pm(out, back);
    // The bytes are compared with `kept`, not with `units`, because the conversion dropped
    // everything after a stop.
    if (back.Units() != kept)
        Fail("valid UTF-16 does not come back from its bytes unchanged");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CheckUtf8(std::string(reinterpret_cast<const char*>(data), size));
    // Two bytes make each unit and an odd last byte is dropped, so 5 bytes give 2 units from 4
    // bytes.
    std::u16string units(size / 2, u'\0');
    if (!units.empty())
        std::memcpy(&units[0], data, units.size() * 2);
    CheckUtf16(units);
    return 0;
}
