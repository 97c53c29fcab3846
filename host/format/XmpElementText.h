// Element text as the XMP toolkit (exempi) writes a property's value: what
// the host writes in its place when it puts a long value into a packet
// itself, and what a packet costs once the toolkit has written it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace pagehost {

// The escape the toolkit writes for a byte of element text ("&", "<" and
// ">" as entity references, tab, line feed and carriage return as character
// references), or null when it writes the byte as it is.
const char* XmpElementEscape(unsigned char c);

// Element text as the toolkit writes it. Appends to `out`.
void AppendXmpElementText(std::string& out, std::string_view value);

// The bytes of `value` written as element text, and the pieces of
// character data an XML parser reports for them (each escape and each run
// between escapes).
struct ElementTextShape {
    std::size_t bytes = 0;
    std::size_t pieces = 0;
};
ElementTextShape XmpElementTextShape(std::string_view value);

// Whether the toolkit writes `value` as element text so: it holds no other
// control character (those it writes as spaces, delete among them).
bool IsPlainElementText(std::string_view value);

// Whether the toolkit writes element text as AppendXmpElementText does,
// tried once per process on every character that may be written so.
// REQUIRES: the toolkit is initialised.
bool ToolkitEscapesAlike();

}  // namespace pagehost
