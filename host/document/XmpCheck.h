// Whether an XMP packet can be parsed by the XMP toolkit (exempi), so that a
// document whose packet the metadata interface could not load is refused
// when it is read, not halfway through building it.
#pragma once

#include <string>

namespace pagehost {

bool isWellFormedXmp(const std::string& packet);

}  // namespace pagehost
