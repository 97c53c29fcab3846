#include "core/KeptFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "core/AtomicFile.h"
#include "core/AtomicFileSteps.h"

namespace pagehost {

namespace fs = std::filesystem;

KeptFile::KeptFile(const fs::path& target) {
    std::error_code error;
    const fs::path file = FileNamedBy(target, error);
    if (error)
        return;  // the write fails too, and says why
    struct stat info {};
    if (::lstat(file.c_str(), &info) != 0) {
        if (errno == ENOENT)
            fFile = file;  // stands for nothing
        return;
    }
    // Anything but a regular file the writer refuses to replace.
    if (!S_ISREG(info.st_mode))
        return;
    // What a dead process kept of this file goes first: the lock below
    // would keep the next write from telling it from a live one's.
    RemoveStaleTemporariesOf(file);
    // A shared lock, so that saves keeping the same file side by side all
    // may; the clean-up of dead writers' temporaries wants an exclusive one.
    fFd = OpenToLock(AT_FDCWD, file.c_str());
    struct stat opened {};
    if (fFd < 0 || ::fstat(fFd, &opened) != 0 || !SameFile(opened, info) ||
        ::flock(fFd, LOCK_SH | LOCK_NB) != 0)
        return;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const fs::path kept = TemporaryNameFor(file);
        if (::link(file.c_str(), kept.c_str()) != 0) {
            if (errno == EEXIST)
                continue;
            return;
        }
        // The name may have been given another file between the opening and
        // the link.
        if (!Names(kept, opened)) {
            ::unlink(kept.c_str());
            return;
        }
        fKept = kept;
        fFile = file;
        return;
    }
}

KeptFile::~KeptFile() {
    if (!fKept.empty()) {
        struct stat kept {};
        if (::fstat(fFd, &kept) == 0 && Names(fKept, kept))
            ::unlink(fKept.c_str());
    }
    if (fFd >= 0)
        ::close(fFd);
}

void KeptFile::Written() {
    struct stat info {};
    fWritten = !fFile.empty() && ::lstat(fFile.c_str(), &info) == 0;
    fWrittenDevice = info.st_dev;
    fWrittenInode = info.st_ino;
}

void KeptFile::Restore() noexcept {
    if (fFile.empty() || !fWritten)
        return;
    struct stat written {};
    written.st_dev = fWrittenDevice;
    written.st_ino = fWrittenInode;
    if (!Names(fFile, written))
        return;
    if (fKept.empty()) {
        ::unlink(fFile.c_str());
    } else if (::rename(fKept.c_str(), fFile.c_str()) == 0) {
        fKept.clear();
    }
    fWritten = false;
    // The name's change reaches the disk only with its folder.
    SyncDirectory(FolderOf(fFile));
}

}  // namespace pagehost
