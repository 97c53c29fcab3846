// Conversions between the file's UTF-8 and the model's UTF-16 text.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pagehost {

// Nothing when `utf8` is not well-formed UTF-8.
std::optional<std::u16string> utf8ToUtf16(std::string_view utf8);

// Nothing when `utf16` holds a surrogate without its partner.
std::optional<std::string> utf16ToUtf8(std::u16string_view utf16);

}  // namespace pagehost
