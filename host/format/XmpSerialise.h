// The toolkit's (exempi's) own serialisation of an XMP object: no options,
// the default padding. Every save of a changed packet writes these bytes,
// and what a packet costs once saved is reckoned on them, so all go through
// this one call.
#pragma once

#include <exempi/xmp.h>

#include <string>

namespace pagehost {

// The packet the toolkit writes for `xmp`; empty for a null object or one
// the toolkit cannot serialise.
std::string SerialiseXmp(XmpPtr xmp);

}  // namespace pagehost
