// Unicode: the host's one room for text encoding. Files and the platform
// speak UTF-8, the model and the user interface hold UTF-16 units; every
// conversion between the two, every test for a surrogate and every decision
// about ill-formed text is made here.
//
// Well-formed UTF-8 is the shortest form of a scalar value (U+0000 to
// U+10FFFF without the surrogates U+D800 to U+DFFF) in one to four bytes.
// Well-formed UTF-16 pairs every high surrogate with the low one that
// follows it. What happens to ill-formed text is the caller's choice
// (`Malformed`): stored documents refuse it, strings from plug-ins and the
// platform have it replaced.
//
// Plain functions on values; nothing is shared, any thread may call them.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace pagehost {

constexpr char32_t kReplacementCharacter = 0xFFFD;
constexpr char32_t kMaxCodePoint = 0x10FFFF;

// ---- Surrogates -------------------------------------------------------------

constexpr bool IsHighSurrogate(char32_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}
constexpr bool IsLowSurrogate(char32_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}
constexpr bool IsSurrogate(char32_t unit) {
    return unit >= 0xD800 && unit <= 0xDFFF;
}
// REQUIRES: IsHighSurrogate(high) and IsLowSurrogate(low).
constexpr char32_t CombineSurrogates(char16_t high, char16_t low) {
    return 0x10000 + ((char32_t(high) - 0xD800) << 10) + (char32_t(low) - 0xDC00);
}

// Whether `at` falls between the two units of a pair, so that cutting the
// text there would split a character.
bool SplitsSurrogatePair(std::u16string_view units, std::size_t at);
// Whether the units hold at least one surrogate pair.
bool HoldsSurrogatePair(std::u16string_view units);
// Whether every surrogate has its partner.
bool IsWellFormedUtf16(std::u16string_view units);
// Characters: a pair counts once, any other unit (a lone surrogate too) once.
std::size_t CountCodePoints(std::u16string_view units);

// ---- One character ----------------------------------------------------------

// A decoded character and the number of bytes or units it took; `length` is
// 0 where no well-formed character starts.
struct Decoded {
    char32_t codePoint = 0;
    std::size_t length = 0;
};

// The UTF-8 sequence that starts at `bytes[at]`. Overlong forms, encoded
// surrogates, values past U+10FFFF, stray continuation bytes and sequences
// cut short give length 0. REQUIRES: at < bytes.size().
Decoded DecodeUtf8(std::string_view bytes, std::size_t at);

// The character at `units[at]`: a high surrogate followed by a low one gives
// the pair's code point (length 2); any other unit, a lone surrogate
// included, gives its own value (length 1). REQUIRES: at < units.size().
Decoded DecodeUtf16(std::u16string_view units, std::size_t at);

// Appends `c` as UTF-8. A surrogate value or a value past U+10FFFF, which
// UTF-8 cannot carry, is written as U+FFFD.
void AppendUtf8(std::string& out, char32_t c);
// Appends `c` as UTF-16: above U+FFFF as a pair, up to U+FFFF as one unit (a
// surrogate value stands for itself). A value past U+10FFFF becomes U+FFFD.
void AppendUtf16(std::u16string& out, char32_t c);

// ---- Whole texts ------------------------------------------------------------

enum class Malformed {
    kRefuse,   // the conversion gives nothing
    kReplace,  // U+FFFD stands for each byte that starts no well-formed
               // sequence, and for each lone surrogate
};

// With kReplace the result is always present.
std::optional<std::u16string> Utf8ToUtf16(std::string_view utf8, Malformed policy);
std::optional<std::string> Utf16ToUtf8(std::u16string_view utf16, Malformed policy);

bool IsWellFormedUtf8(std::string_view bytes);

}  // namespace pagehost
