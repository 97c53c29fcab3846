// What the XMP toolkit accepts as a property value and as a namespace
// prefix, checked before the toolkit sees it (the toolkit prints its
// complaints, and a refused value can leave an empty property behind).
#pragma once

#include <string_view>

namespace pagehost {

// Well-formed UTF-8 without U+0000, U+FFFE and U+FFFF, which XML cannot
// carry. Surrogates and overlong forms are not well-formed.
bool IsXmpText(std::string_view utf8);

// An ASCII XML name without a colon: a letter or "_", then letters, digits,
// ".", "-" and "_".
bool IsXmlName(std::string_view name);

}  // namespace pagehost
