// The body of a JSON string (what stands between its quotes) for long UTF-8
// texts, written as nlohmann-json's dump writes it: the quote, the backslash
// and the control characters escaped (\b, \t, \n, \f, \r, else \u00xx),
// everything else, non-ASCII included, as it is. Runs of plain ASCII are
// found eight bytes at a time and copied whole.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace pagehost {

// The length of the escaped form of `text`; nothing when `text` is not
// well-formed UTF-8 (which a JSON text cannot carry).
std::optional<std::size_t> jsonStringLength(std::string_view text);

// Appends the escaped form of `text` to `out`.
// REQUIRES: jsonStringLength(text) has a value.
void appendJsonString(std::string& out, std::string_view text);

}  // namespace pagehost
