// Symbolic names of host IDs, for resource files.
#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace pagehost {
const std::map<std::string, uint32_t>& HostIDNames();
}
