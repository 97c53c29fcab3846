// Stream factories of the host. Every stream comes back with one reference
// held by the caller (adopt it with InterfacePtr<IPMStream>(…)).
#pragma once

#include <string>
#include <vector>

#include "IPMStream.h"

namespace StreamUtil {

// A write stream over caller memory of `capacity` bytes. It never writes past
// the capacity: a write that does not fit puts the stream in its failed state.
PAGEHOST_EXPORT IPMStream* CreatePointerStreamWrite(char* buffer, uint32 capacity);
// A read stream over `size` bytes of caller memory.
PAGEHOST_EXPORT IPMStream* CreatePointerStreamRead(const char* buffer, uint32 size);
// A write stream that appends to a byte vector the caller owns.
PAGEHOST_EXPORT IPMStream* CreateVectorStreamWrite(std::vector<uchar>* sink);

}  // namespace StreamUtil
