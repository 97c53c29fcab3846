#include "core/RegularFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

namespace pagehost {

namespace {

namespace fs = std::filesystem;

// What a name that is no regular file stands for, as a user would say it.
const char* KindOf(mode_t mode) {
    switch (mode & S_IFMT) {
        case S_IFDIR:
            return "a folder";
        case S_IFIFO:
            return "a named pipe";
        case S_IFSOCK:
            return "a socket";
        case S_IFCHR:
        case S_IFBLK:
            return "a device";
        default:
            return "something";
    }
}

[[noreturn]] void FailToOpen(int code, const fs::path& file) {
    const bool none = code == ENOENT || code == ENOTDIR;
    throw FileReadError(none ? FileReadError::Fault::kNoFile : FileReadError::Fault::kOpening, file,
                        std::strerror(code));
}

[[noreturn]] void TooLarge(const fs::path& file, std::uintmax_t maxBytes) {
    throw FileReadError(FileReadError::Fault::kTooLarge, file,
                        "it holds more than " + std::to_string(maxBytes) + " bytes");
}

}  // namespace

std::string NotRegularFile(mode_t mode) {
    return std::string("it is ") + KindOf(mode) + ", not a regular file";
}

FileReadError::FileReadError(Fault fault, const fs::path& file, std::string why)
    : std::runtime_error("cannot read " + file.string() + ": " + why),
      fFault(fault),
      fWhy(std::move(why)) {}

HeldFile OpenRegularFile(const fs::path& file) {
    // Told by its name first, a special file is never opened: opening a
    // device may do something, and opening a pipe lets a writer that waits
    // for a reader go on, to find its reader gone at once.
    struct stat named {};
    if (::stat(file.c_str(), &named) != 0)
        FailToOpen(errno, file);
    if (!S_ISREG(named.st_mode))
        throw FileReadError(FileReadError::Fault::kNoRegularFile, file,
                            NotRegularFile(named.st_mode));
    HeldFile held(file);  // opens without waiting
    if (!held.IsOpen() || !held.Note())
        FailToOpen(errno, file);
    if (!S_ISREG(held.Noted().st_mode))
        throw FileReadError(FileReadError::Fault::kNoRegularFile, file,
                            NotRegularFile(held.Noted().st_mode));
    return held;
}

std::string ReadHeldFile(const HeldFile& held, const fs::path& file, std::uintmax_t maxBytes) {
    const std::uintmax_t noted = held.NotedSize();
    if (noted > maxBytes)
        TooLarge(file, maxBytes);
    // One byte more than noted finds the end without growing the text; a
    // file that grew since it was noted is read on to its end.
    std::string bytes(static_cast<std::size_t>(noted) + 1, '\0');
    std::size_t done = 0;
    for (;;) {
        if (done == bytes.size()) {
            const std::uintmax_t room = maxBytes - done;
            const std::uintmax_t more =
                std::min<std::uintmax_t>(std::max<std::size_t>(done, 4096), room);
            bytes.resize(done + static_cast<std::size_t>(more) + 1);
        }
        const ssize_t read =
            ::pread(held.Fd(), bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
        if (read < 0) {
            if (errno == EINTR)
                continue;
            throw FileReadError(FileReadError::Fault::kReading, file, std::strerror(errno));
        }
        if (read == 0)
            break;
        done += static_cast<std::size_t>(read);
        if (done > maxBytes)
            TooLarge(file, maxBytes);
    }
    bytes.resize(done);
    return bytes;
}

std::string ReadRegularFile(const fs::path& file, std::uintmax_t maxBytes) {
    return ReadHeldFile(OpenRegularFile(file), file, maxBytes);
}

}  // namespace pagehost
