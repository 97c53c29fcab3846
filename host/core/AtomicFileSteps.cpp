/*
 * Small POSIX helpers that the atomic writer and KeptFile share: opening a temporary so it can be
 * locked, telling files apart by device and inode, and flushing a folder's names to disk.
 */
#include "core/AtomicFileSteps.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace pagehost {

namespace fs = std::filesystem;

int OpenToLock(int dirFd, const char* name) {
    constexpr int kFlags = O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC;
    const int fd = ::openat(dirFd, name, O_RDONLY | kFlags);
    // Only EACCES is retried write-only, for a file with write bits but no read bits; any other
    // failure is returned as it is, including a link refused by O_NOFOLLOW.
    return fd < 0 && errno == EACCES ? ::openat(dirFd, name, O_WRONLY | kFlags) : fd;
}

bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool Names(const fs::path& name, const struct stat& file) {
    struct stat named {};
    // lstat is used, so a link standing at `name` never matches the file it points to; a name that
    // cannot be stat'ed answers false.
    return ::lstat(name.c_str(), &named) == 0 && SameFile(named, file);
}

fs::path FolderOf(const fs::path& file) {
    return file.has_parent_path() ? file.parent_path() : fs::path(".");
}

void SyncDirectory(const fs::path& folder) noexcept {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

}  // namespace pagehost
