// Whether an XMP packet can be parsed by the XMP toolkit (exempi), so that a
// document whose packet the metadata interface could not load is refused
// when it is read, not halfway through building it.
//
// A packet that holds a stored description runs to tens of megabytes, and
// the check parses it whole; the document opened from it would parse it
// again at its first metadata call. So the check keeps the toolkit's object
// of the last packet it passed, for the document made from that very text
// to take over, with its long texts not yet read in (format/XmpParse.h).
#pragma once

#include <exempi/xmp.h>

#include <string>

#include "format/XmpParse.h"

namespace pagehost {

bool IsWellFormedXmp(const std::string& packet);

// The packet parsed as `plan` tells, for a caller that keeps the parse
// itself: a null object when the toolkit refuses it.
ParsedPacket ParseCheckedXmp(const std::string& packet, PacketPlan plan);

// Keeps `parsed`, a parse of `packet` that ParseCheckedXmp made, as
// IsWellFormedXmp keeps the parse of a packet that passed.
void KeepCheckedPacket(const std::string& packet, ParsedPacket parsed);

// The toolkit's object that IsWellFormedXmp or KeepCheckedPacket last kept,
// when that was this string object's text, unchanged (moving the string
// keeps its text where it is), with its long texts still markers
// (format/XmpParse.h); an empty parse (null object) otherwise. Handed out
// once.
ParsedPacket TakeCheckedPacket(const std::string& packet);

}  // namespace pagehost
