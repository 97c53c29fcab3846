// The lumaInfo envelope: the UTF-8 text that wraps the description's
// metadata part and layout part and counts its own length in bytes.
//
//   <lumaInfo>
//   <LIContent bytes="VALUE" ID="#ZBQX_UID_12345#" Version="INDD 1.0" >
//   <Asset SchemaName="LIDocument" Version="1.0" >
//   <LIDocument>
//   the metadata part, then the layout part (each brings its line feeds)
//   </LIDocument>
//   </Asset>
//   </LIContent>
//   </lumaInfo>                                  (no line feed at the end)
//
// VALUE is the length of the whole text plus one, or exactly the length when
// that is a power of ten. Plain functions without state, run on the host's
// thread by the save responder.
#pragma once

#include <cstddef>
#include <string>

#include "PMString.h"

// The decimal text of the number that `text` holds (PMString::GetAsNumber)
// plus `add`.
PMString add_size_by(PMString const& text, long add);

// N for a text whose length without its bytes value is `length` bytes: with
// d the number of decimal digits of `length`, N = length + d when that still
// has d digits, else length + d + 1. The value written is N + 1; the finished
// text is N bytes long, or N + 1 when N + 1 is a power of ten.
size_t lumainfo_bytes_base(size_t length);

// Appends the whole envelope around the two parts to `out`, as UTF-8.
void append_lumainfo_envelope(PMString const& metadataPart, PMString const& layoutPart,
                              std::string& out);

// Wraps the envelope around a layout part that already stands in `out` as
// UTF-8, from byte `layoutStart` to the end: the head and the metadata part
// go in front of it, the foot after it. A layout part of many megabytes is
// moved once and never copied into a buffer of its own.
void wrap_lumainfo_envelope(PMString const& metadataPart, std::string& out, size_t layoutStart);

// Bytes that wrap_lumainfo_envelope adds around the layout part, at most:
// reserve them in `out` beforehand and the layout part is not moved to a
// new buffer while it is wrapped.
size_t lumainfo_head_room(PMString const& metadataPart);
