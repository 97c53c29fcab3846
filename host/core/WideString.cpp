/*
 * Binds the SDK string classes to the Unicode helpers, so their counts, appends and UTF-8
 * construction follow the same surrogate rules.
 */
#include "WideString.h"

#include <string_view>

#include "core/Unicode.h"

UTF32TextChar WideStringConstUTF32Iter::surro_operStar() const {
    // An iterator at or past its end yields 0; a lone surrogate yields its own value.
    if (fAt >= fEnd)
        return 0;
    const std::u16string_view units(fAt, static_cast<std::size_t>(fEnd - fAt));
    return pagehost::DecodeUtf16(units, 0).codePoint;
}

int32 UnicodeSavvyString::CharCount() const {
    return static_cast<int32>(pagehost::CountCodePoints(fUnits));
}

void UnicodeSavvyString::AppendUTF32TextChar(UTF32TextChar c) {
    pagehost::AppendUtf16(fUnits, c);
}

WideString::WideString(const char* utf8)
    : UnicodeSavvyString(utf8 ? *pagehost::Utf8ToUtf16(utf8, pagehost::Malformed::kReplace)
                              : std::u16string()) {}
