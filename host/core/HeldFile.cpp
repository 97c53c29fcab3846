#include "core/HeldFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <utility>

namespace pagehost {

namespace {

bool SameTime(const struct timespec& a, const struct timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

}  // namespace

// Without O_NONBLOCK, a name swapped for a pipe after its kind was checked
// would hold the opening until a writer came; for a regular file the flag
// changes nothing.
HeldFile::HeldFile(const std::filesystem::path& file)
    : fFd(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY)) {}

HeldFile::~HeldFile() {
    if (fFd >= 0)
        ::close(fFd);
}

HeldFile::HeldFile(HeldFile&& other) noexcept
    : fFd(std::exchange(other.fFd, -1)), fNoted(other.fNoted) {}

HeldFile& HeldFile::operator=(HeldFile&& other) noexcept {
    if (this != &other) {
        if (fFd >= 0)
            ::close(fFd);
        fFd = std::exchange(other.fFd, -1);
        fNoted = other.fNoted;
    }
    return *this;
}

bool HeldFile::Note() {
    return fFd >= 0 && ::fstat(fFd, &fNoted) == 0;
}

bool HeldFile::Unchanged() const {
    struct stat now {};
    if (fFd < 0 || ::fstat(fFd, &now) != 0)
        return false;
    return now.st_size == fNoted.st_size && SameTime(now.st_mtim, fNoted.st_mtim) &&
           SameTime(now.st_ctim, fNoted.st_ctim);
}

}  // namespace pagehost
