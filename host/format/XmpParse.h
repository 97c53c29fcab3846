// Parsing a packet into an exempi object, as xmp_new does, without the
// toolkit parsing its long element texts.
//
// The toolkit keeps a node for every piece of character data that expat
// reports, and expat reports every entity and character reference as a
// piece of its own: a stored description, an XML text escaped into its
// packet, takes the toolkit some three times its size while it is parsed,
// and its time. A long text that is plain character data (text and the
// references the toolkit itself writes) is read here instead: the toolkit
// parses the packet with a short marker in its place, and the property that
// holds the marker is then set to the text. Only a marker found again,
// unchanged, as the value of a simple property of its own with no options
// is taken so; anything else has the toolkit parse the packet as it is.
#pragma once

#include <exempi/xmp.h>

#include <cstddef>
#include <string_view>

namespace pagehost {

// The object of `packet`, or null when the toolkit refuses it. The caller
// owns the object.
// REQUIRES: the toolkit is initialised.
XmpPtr ParsePacket(std::string_view packet);

// How many texts the last ParsePacket of this thread read apart (for
// tests).
std::size_t LastParseLiftedCount();

}  // namespace pagehost
