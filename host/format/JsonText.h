// The body of a JSON string (what stands between its quotes) for long UTF-8
// texts, written as nlohmann-json's dump writes it: the quote, the backslash
// and the control characters escaped (\b, \t, \n, \f, \r, else \u00xx),
// everything else, non-ASCII included, as it is; and read as nlohmann-json's
// parser reads it. Runs of plain ASCII are found eight bytes at a time and
// copied whole.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace pagehost {

// The length of the escaped form of `text`; nothing when `text` is not
// well-formed UTF-8 (which a JSON text cannot carry).
std::optional<std::size_t> JsonStringLength(std::string_view text);

// Appends the escaped form of `text` to `out`.
// REQUIRES: JsonStringLength(text) has a value.
void AppendJsonString(std::string& out, std::string_view text);

// The text of a string body as nlohmann-json reads it: escapes resolved,
// surrogate pairs joined, UTF-8 checked. Nothing for a body that
// nlohmann-json refuses. `canonical`, when given and the body is read, tells
// whether the body is byte for byte what AppendJsonString writes for the
// text: no escape that the writer would not make (\/, \u0041, \u00e9, a
// surrogate pair, \u0008 for \b, upper-case hex).
std::optional<std::string> ReadJsonString(std::string_view body, bool* canonical = nullptr);

// Where the body of the string value of the member `key` of the top-level
// object stands in `text`. Found by following strings and nesting alone,
// without reading the rest of the text: it is the value's place only in a
// text that is JSON. Nothing when the key, as written, is not there exactly
// once with a string value.
struct JsonSpan {
    std::size_t begin = 0;
    std::size_t length = 0;
};
std::optional<JsonSpan> FindTopLevelString(std::string_view text, std::string_view key);

// ReadJsonString of the body at `body` in `text`, written over `text`,
// which then holds the string alone: a text of tens of megabytes is read
// without a second buffer. False, with `text` overwritten, for a body that
// nlohmann-json refuses.
// `canonical` as for ReadJsonString.
bool ReadJsonStringInPlace(std::string& text, JsonSpan body, bool* canonical = nullptr);

}  // namespace pagehost
