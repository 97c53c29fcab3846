/*
 * Replaces a file's contents so that readers see either the old file or the new one. The contents
 * go into a uniquely named temporary file in the target's directory; that file is synced, closed
 * and renamed over the target, and then the directory is synced. Temporary owns the temporary file
 * and unlinks it unless the rename happened, so a failure thrown by fail leaves the target
 * untouched and no temporary behind.
 */
#include "document/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <string>
#include <system_error>

#include "core/FaultSwitches.h"

namespace pagehost {

namespace {

namespace fs = std::filesystem;

// Every error carries its errno and names the target, not the temporary file.
[[noreturn]] void fail(int code, const fs::path& target) {
    throw std::system_error(code, std::generic_category(), "cannot write " + target.string());
}

// Owns the temporary file until it has been renamed over the target.
class Temporary {
public:
    Temporary(const fs::path& directory, const std::string& name, const fs::path& target) {
        static std::atomic<unsigned> counter{0};
        for (int attempt = 0; attempt < 100; ++attempt) {
            // A hidden name made from the target's name, the process ID and a counter shared by
            // all threads, such as ".workspace.db.tmp-1234-0".
            fPath = directory / ("." + name + ".tmp-" + std::to_string(::getpid()) + "-" +
                                 std::to_string(counter++));
            // O_EXCL makes the open fail if the name already exists, so a file left over from
            // before is never reused; 0666 is still reduced by the umask.
            fFd = ::open(fPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (fFd >= 0) {
                return;
            }
            // Only a name clash tries again; any other error, or 100 clashes in a row, throws.
            if (errno != EEXIST) {
                break;
            }
        }
        fail(errno, target);
    }

    ~Temporary() {
        // In the destructor the close result is ignored.
        close();
        if (!fRenamed) {
            ::unlink(fPath.c_str());
        }
    }

    Temporary(const Temporary&) = delete;
    Temporary& operator=(const Temporary&) = delete;

    int fd() const { return fFd; }
    const fs::path& path() const { return fPath; }
    void renamed() { fRenamed = true; }

    // 0 or the errno of a failed close.
    int close() {
        if (fFd < 0) {
            return 0;
        }
        const int result = ::close(fFd);
        fFd = -1;
        return result == 0 ? 0 : errno;
    }

private:
    fs::path fPath;
    int fFd = -1;
    bool fRenamed = false;
};

void writeAll(int fd, std::string_view contents, const fs::path& target) {
    const char* data = contents.data();
    std::size_t left = contents.size();
    while (left > 0) {
        // write may write less than asked, so the loop goes on from where it stopped; an
        // interrupted call is retried.
        const ssize_t written = ::write(fd, data, left);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            fail(errno, target);
        }
        data += written;
        left -= static_cast<std::size_t>(written);
    }
}

// The rename itself reaches the disk only with its directory.
void syncDirectory(const fs::path& directory) {
    const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

}  // namespace

void writeFileAtomically(const fs::path& target, std::string_view contents) {
    const std::string name = target.filename().string();
    // A target with no real file name, such as one ending in a slash, is refused as a directory.
    if (name.empty() || name == "." || name == "..") {
        fail(EISDIR, target);
    }
    // A bare file name is placed in the current directory.
    const fs::path directory = target.has_parent_path() ? target.parent_path() : fs::path(".");

    Temporary temporary(directory, name, target);
    struct stat old {};
    // An existing regular target passes on its permission bits; otherwise the mode from open
    // stands.
    if (::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode)) {
        ::fchmod(temporary.fd(), old.st_mode & 07777);
    }
    writeAll(temporary.fd(), contents, target);
    // The new contents reach the disk before they take over the target's name.
    if (::fsync(temporary.fd()) != 0) {
        fail(errno, target);
    }
    // A failing close can be the first sign that a write did not succeed, so it fails too.
    if (const int code = temporary.close()) {
        fail(code, target);
    }
    if (FaultSwitches::Instance().IsOn(faults::kDieBeforeRename)) {
        // Stands in for a crash between the write and the rename.
        ::_exit(86);
    }
    // The rename replaces the target in one step, which holds because the temporary file is in the
    // same directory.
    if (::rename(temporary.path().c_str(), target.c_str()) != 0) {
        fail(errno, target);
    }
    // From here on the destructor does not unlink the path.
    temporary.renamed();
    // A failed directory sync is not reported.
    syncDirectory(directory);
}

}  // namespace pagehost
