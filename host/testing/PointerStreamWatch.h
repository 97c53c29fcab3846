// Records the capacities of the pointer write streams that the host makes
// while the object lives (StreamUtil::CreatePointerStreamWrite), so a test
// can tell how large the caller's buffers were without touching them.
#pragma once

#include <vector>

#include "core/MemoryXferBytes.h"

namespace pagehost::testing {

class PointerStreamWatch {
public:
    PointerStreamWatch() { SetPointerStreamCapacitySink(&fCapacities); }
    ~PointerStreamWatch() { SetPointerStreamCapacitySink(nullptr); }
    PointerStreamWatch(const PointerStreamWatch&) = delete;
    PointerStreamWatch& operator=(const PointerStreamWatch&) = delete;

    const std::vector<uint32>& Capacities() const { return fCapacities; }

private:
    std::vector<uint32> fCapacities;
};

}  // namespace pagehost::testing
