/*
 * Computes once per process the largest document size. It takes the least of physical memory, the
 * address-space soft limit and the control group's memory.max, divides it by the opening factor
 * and never goes below the minimum.
 */
#include "format/Limits.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>

namespace pagehost {

namespace {

std::uintmax_t usableMemory() {
    // Starts unbounded, so any source that is missing or unreadable leaves the bound as the other
    // sources set it.
    std::uintmax_t memory = UINTMAX_MAX;
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long pageSize = ::sysconf(_SC_PAGE_SIZE);
    if (pages > 0 && pageSize > 0)
        memory = static_cast<std::uintmax_t>(pages) * static_cast<std::uintmax_t>(pageSize);
    struct rlimit limit {};
    if (::getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
        memory = std::min<std::uintmax_t>(memory, limit.rlim_cur);
    // A container's limit ("max" when there is none).
    std::ifstream cgroup("/sys/fs/cgroup/memory.max");
    std::string text;
    // Only an all-digit value counts; "max" or a file that cannot be read leaves the bound alone.
    if (cgroup >> text && !text.empty() &&
        text.find_first_not_of("0123456789") == std::string::npos)
        memory = std::min<std::uintmax_t>(memory, std::strtoull(text.c_str(), nullptr, 10));
    return memory;
}

}  // namespace

std::uintmax_t maxDocumentBytes() {
    // Static, so memory is read on the first call only: 4 GiB usable gives 4 GiB / 10, about 410
    // MiB, while 1 GiB gives 102 MiB and is raised to 256 MiB.
    static const std::uintmax_t limit =
        std::max(kMinDocumentLimitBytes, usableMemory() / kOpeningMemoryFactor);
    return limit;
}

}  // namespace pagehost
