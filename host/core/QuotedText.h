// Input that a message quotes. A file's text may hold anything: megabytes in
// one token, line breaks, control characters, bytes that are no UTF-8. A
// message is one short line whatever the input, so what it quotes of it is
// cut here, in one place: a text longer than a few dozen bytes keeps its
// head and its tail around "…", every ill-formed byte becomes U+FFFD and
// every control character (C0, DEL, C1, the line and paragraph separators)
// an escape (\n, \t, ..., else \u00XX).
//
// Plain functions on values; any thread may call them.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace pagehost {

// The bytes kept of each end of a quoted text that is cut.
constexpr std::size_t kQuotedEndBytes = 24;

// `text` as a message quotes it: at most 2 * `endBytes` + 3 bytes of
// well-formed UTF-8 on one line. A text that is that short, well-formed and
// free of control characters is returned as it is.
std::string QuotedPiece(std::string_view text, std::size_t endBytes = kQuotedEndBytes);

// The same, to stand between the double quotes of a JSON string: the quote
// and the backslash are escaped as well.
std::string QuotedJsonPiece(std::string_view text, std::size_t endBytes = kQuotedEndBytes);

}  // namespace pagehost
