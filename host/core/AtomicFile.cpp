#include "core/AtomicFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <system_error>
#include <vector>

#include "core/AtomicFileSteps.h"
#include "core/FaultSwitches.h"
#include "core/RegularFile.h"

namespace pagehost {

namespace {

namespace fs = std::filesystem;

// More links in a row than this is a loop, as the kernel counts.
constexpr int kMaxLinkHops = 40;

// A copy goes in steps the kernel takes whole; read and write in smaller ones.
constexpr std::uintmax_t kCopyChunk = std::uintmax_t{1} << 30;
constexpr std::size_t kReadChunk = std::size_t{1} << 20;

std::vector<fs::path>* g_copySink = nullptr;

[[noreturn]] void Fail(int code, const fs::path& target, const std::string& why = {}) {
    const std::string what = "cannot write " + target.string();
    throw std::system_error(code, std::generic_category(), why.empty() ? what : what + ": " + why);
}

// FileNamedBy, failing as a write of `target` fails.
fs::path FollowLinks(const fs::path& target) {
    std::error_code error;
    fs::path file = FileNamedBy(target, error);
    if (error)
        Fail(error.value(), target);
    return file;
}

// Temporaries of one target share a prefix that is short whatever the
// target's name: "." and a hash of the name (FNV-1a, stable across builds).
std::string TemporaryPrefix(const std::string& name) {
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (const char c : name) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001b3ULL;
    }
    char text[32];
    std::snprintf(text, sizeof text, ".%016llx-", static_cast<unsigned long long>(hash));
    return text;
}

constexpr std::string_view kTemporarySuffix = ".tmp";

// Removes the temporaries of a target whose writer is gone. A writer holds
// an exclusive lock on its temporary until the rename, and the lock goes
// with the process, so a lock that can be taken marks one left behind. Only
// regular files of this user are looked at; nothing here stops a save.
void RemoveStaleTemporaries(const fs::path& directory, const std::string& prefix) {
    DIR* folder = ::opendir(directory.c_str());
    if (folder == nullptr)
        return;
    const int dirFd = ::dirfd(folder);
    while (const dirent* entry = ::readdir(folder)) {
        const std::string_view name = entry->d_name;
        if (name.size() <= prefix.size() + kTemporarySuffix.size() ||
            name.substr(0, prefix.size()) != prefix ||
            name.substr(name.size() - kTemporarySuffix.size()) != kTemporarySuffix)
            continue;
        const int fd = OpenToLock(dirFd, entry->d_name);
        if (fd < 0)
            continue;
        struct stat opened {};
        struct stat named {};
        // The name is checked again under the lock: it must still be the
        // file that was locked, not one made since under the same name.
        if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && opened.st_uid == ::geteuid() &&
            ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            ::fstatat(dirFd, entry->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
            SameFile(opened, named))
            ::unlinkat(dirFd, entry->d_name, 0);
        ::close(fd);
    }
    ::closedir(folder);
}

// Owns the temporary file, and holds its lock, until it has been renamed
// over the target.
class Temporary {
public:
    Temporary(const fs::path& file, const fs::path& target) {
        for (int attempt = 0; attempt < 100; ++attempt) {
            fPath = TemporaryNameFor(file);
            fFd = ::open(fPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
            if (fFd < 0) {
                if (errno == EEXIST)
                    continue;
                Fail(errno, target);
            }
            // Another save's clean-up may have locked the new file between
            // its making and this lock; it then removes it, so take another.
            struct stat opened {};
            if (::flock(fFd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fFd, &opened) == 0 &&
                Names(fPath, opened)) {
                fCreatedMode = opened.st_mode & 07777;
                return;
            }
            ::close(fFd);
            fFd = -1;
        }
        Fail(EEXIST, target);
    }

    ~Temporary() {
        if (!fRenamed)
            ::unlink(fPath.c_str());
        if (fFd >= 0)
            ::close(fFd);
    }

    Temporary(const Temporary&) = delete;
    Temporary& operator=(const Temporary&) = delete;

    int Fd() const { return fFd; }
    const fs::path& Path() const { return fPath; }
    // The permission bits a new file gets: 0666 less the umask.
    mode_t CreatedMode() const { return fCreatedMode; }
    void Renamed() { fRenamed = true; }

private:
    fs::path fPath;
    int fFd = -1;
    mode_t fCreatedMode = 0;
    bool fRenamed = false;
};

void WriteAll(int fd, std::string_view contents, const fs::path& target) {
    const char* data = contents.data();
    std::size_t left = contents.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, left);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            Fail(errno, target);
        }
        data += written;
        left -= static_cast<std::size_t>(written);
    }
}

// Refuses an existing target that is no regular file or that the user may
// not write. Renaming over a pipe, a socket or a device would take it from
// everyone who uses it. Root may write anything, so a file without any
// write bit counts as read-only for all.
void CheckWritable(const fs::path& file, const struct stat& info, const fs::path& target) {
    if (!S_ISREG(info.st_mode))
        Fail(S_ISDIR(info.st_mode) ? EISDIR : ENOTSUP, target, NotRegularFile(info.st_mode));
    if ((info.st_mode & 0222) == 0)
        Fail(EACCES, target, "the file is read-only");
    if (::faccessat(AT_FDCWD, file.c_str(), W_OK, AT_EACCESS) != 0) {
        const int code = errno;
        Fail(code, target, code == EACCES ? "the user may not write it" : "");
    }
}

// Gives the new file the old one's owner, group and permission bits. A file
// whose owner cannot be kept is not taken from its owner; when only the
// group cannot be kept, the group's bits are dropped rather than handed to
// another group.
void KeepOwnership(int fd, const struct stat& old, const fs::path& target) {
    mode_t mode = old.st_mode & 07777;
    if (old.st_uid != ::geteuid() && ::fchown(fd, old.st_uid, static_cast<gid_t>(-1)) != 0)
        Fail(EPERM, target, "it belongs to another user");
    if (::fchown(fd, static_cast<uid_t>(-1), old.st_gid) != 0)
        mode &= ~static_cast<mode_t>(S_ISGID | 0070);
    if (::fchmod(fd, mode) != 0)
        Fail(errno, target);
}

// Thrown by CopyRange for a source that is not as it was noted; the copy
// is then declined, not failed.
struct SourceChanged {};

// Copies the bytes `source` held when it was noted (from its start, whatever
// its offset) to `fd`. The kernel copies within a file system, without the
// bytes passing through this process; where it cannot, they are read and
// written. A source that ends early, runs past its noted size, or is not as
// noted once copied (written to, or its name replaced or removed, which
// moves its change time too) throws SourceChanged: its bytes may not be the
// ones the caller meant.
void CopyRange(const HeldFile& source, int fd, const fs::path& target) {
    const int from = source.Fd();
    const std::uintmax_t size = source.NotedSize();
    off_t offset = 0;
    bool kernelCopy = !FaultSwitches::Instance().IsOn(faults::kNoKernelCopy);
    std::vector<char> buffer;
    while (static_cast<std::uintmax_t>(offset) < size) {
        const std::size_t want = static_cast<std::size_t>(
            std::min<std::uintmax_t>(size - static_cast<std::uintmax_t>(offset), kCopyChunk));
        if (kernelCopy) {
            const ssize_t copied = ::copy_file_range(from, &offset, fd, nullptr, want, 0);
            if (copied > 0)
                continue;
            if (copied == 0)
                break;
            if (errno == EINTR)
                continue;
            if (errno != EXDEV && errno != ENOSYS && errno != EINVAL)
                Fail(errno, target);
            kernelCopy = false;
        }
        buffer.resize(kReadChunk);
        const ssize_t read = ::pread(from, buffer.data(), std::min(want, buffer.size()), offset);
        if (read < 0) {
            if (errno == EINTR)
                continue;
            Fail(errno, target);
        }
        if (read == 0)
            break;
        WriteAll(fd, std::string_view(buffer.data(), static_cast<std::size_t>(read)), target);
        offset += read;
    }
    char past = 0;
    if (static_cast<std::uintmax_t>(offset) != size ||
        ::pread(from, &past, 1, static_cast<off_t>(size)) != 0 || !source.Unchanged() ||
        FaultSwitches::Instance().IsOn(faults::kCopiedSourceChanges))
        throw SourceChanged{};
}

// Everything a replacement does but filling the temporary, which `fill`
// does with the temporary's descriptor.
void ReplaceAtomically(const fs::path& target, const std::function<void(int)>& fill) {
    const fs::path file = FollowLinks(target);
    const std::string name = file.filename().string();
    if (name.empty() || name == "." || name == "..") {
        Fail(EISDIR, target);
    }
    struct stat old {};
    const bool exists = ::stat(file.c_str(), &old) == 0;
    if (exists)
        CheckWritable(file, old, target);

    RemoveStaleTemporariesOf(file);
    Temporary temporary(file, target);
    // Nobody else reads a half-written copy; the final bits come at the end.
    ::fchmod(temporary.Fd(), 0600);
    fill(temporary.Fd());
    if (exists)
        KeepOwnership(temporary.Fd(), old, target);
    else if (::fchmod(temporary.Fd(), temporary.CreatedMode()) != 0)
        Fail(errno, target);
    if (::fsync(temporary.Fd()) != 0) {
        Fail(errno, target);
    }
    if (FaultSwitches::Instance().IsOn(faults::kDieBeforeRename)) {
        // Stands in for a crash between the write and the rename.
        ::_exit(86);
    }
    if (::rename(temporary.Path().c_str(), file.c_str()) != 0) {
        Fail(errno, target);
    }
    temporary.Renamed();
    // The rename itself reaches the disk only with its folder.
    SyncDirectory(FolderOf(file));
}

}  // namespace

void WriteFileAtomically(const fs::path& target, std::string_view contents) {
    ReplaceAtomically(target, [&](int fd) { WriteAll(fd, contents, target); });
}

bool CopyFileAtomically(const fs::path& target, const HeldFile& source) {
    try {
        ReplaceAtomically(target, [&](int fd) { CopyRange(source, fd, target); });
    } catch (const SourceChanged&) {
        return false;
    }
    if (g_copySink)
        g_copySink->push_back(target);
    return true;
}

fs::path TemporaryNameFor(const fs::path& file) {
    std::random_device random;
    char part[32];
    std::snprintf(part, sizeof part, "%08x%08x", random(), random());
    return FolderOf(file) /
           (TemporaryPrefix(file.filename().string()) + part + std::string(kTemporarySuffix));
}

void RemoveStaleTemporariesOf(const fs::path& file) {
    RemoveStaleTemporaries(FolderOf(file), TemporaryPrefix(file.filename().string()));
}

fs::path FileNamedBy(const fs::path& target, std::error_code& error) {
    error.clear();
    fs::path file = target;
    for (int hop = 0;; ++hop) {
        struct stat info {};
        if (::lstat(file.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
            return file;
        if (hop == kMaxLinkHops) {
            error = std::make_error_code(std::errc::too_many_symbolic_link_levels);
            return {};
        }
        const fs::path next = fs::read_symlink(file, error);
        if (error)
            return {};
        file = next.is_absolute() ? next : file.parent_path() / next;
    }
}

void SetFileCopySink(std::vector<fs::path>* sink) {
    g_copySink = sink;
}

}  // namespace pagehost
