// The host's own class table: every boss class the host defines and its
// (interface ID, implementation ID) pairs, read by the object model when the
// host starts. The implementations themselves, and their factory records,
// stay in the files that implement them.
#pragma once

#include <vector>

#include "core/ObjectModel.h"

namespace pagehost {

// Every host class once, its pairs in the order a query searches them.
const std::vector<HostClassRow>& HostClassTable();

// The implementation IDs of this library's factory records, in list order
// and with any repeats, so that a collision can be seen.
std::vector<ImplementationID> HostFactoryRecordIDs();

}  // namespace pagehost
