#include "core/HugePages.h"

#include <sys/mman.h>

#include <cstdint>

namespace pagehost {

namespace {

constexpr std::uintptr_t kHugePage = std::uintptr_t{2} << 20;
// Smaller buffers fault in quickly enough, and a hint on a heap block
// would split the heap's mapping for little.
constexpr std::size_t kAdvisedFrom = std::size_t{8} << 20;

}  // namespace

void AdviseHugePages(const void* data, std::size_t size) {
#ifdef MADV_HUGEPAGE
    if (size < kAdvisedFrom)
        return;
    const auto begin = reinterpret_cast<std::uintptr_t>(data);
    const std::uintptr_t first = (begin + kHugePage - 1) & ~(kHugePage - 1);
    const std::uintptr_t last = (begin + size) & ~(kHugePage - 1);
    if (last > first)
        ::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
#else
    (void)data;
    (void)size;
#endif
}

}  // namespace pagehost
