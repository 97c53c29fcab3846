/*
 * Probes a folder's flock by opening the folder and trying an exclusive lock without waiting. It
 * maps the outcome to free, locked or unknown.
 */
#include "support/FolderLockProbe.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <ostream>

namespace pagelume::test {

FolderLockState ProbeFolderLock(const std::filesystem::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return FolderLockState::kUnknown;
    FolderLockState state = FolderLockState::kFree;
    // LOCK_NB fails at once instead of waiting; EWOULDBLOCK means another open description holds
    // the lock. A lock that is obtained ends at close.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0)
        state = errno == EWOULDBLOCK ? FolderLockState::kLocked : FolderLockState::kUnknown;
    ::close(fd);
    return state;
}

std::ostream& operator<<(std::ostream& out, FolderLockState state) {
    switch (state) {
        case FolderLockState::kFree:
            return out << "free";
        case FolderLockState::kLocked:
            return out << "locked";
        case FolderLockState::kUnknown:
            return out << "unknown";
    }
    // Reached only for a value outside the three enumerators; the stream is returned unchanged.
    return out;
}

}  // namespace pagelume::test
