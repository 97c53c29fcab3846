/*
 * Makes the non-regular files that the host must refuse, then checks that they were left alone.
 * The constructor builds the asked-for kind at a path. For a link it also makes the target beside
 * it, named after the path plus ".pipe" or ".device", and links to that name. It then stores the
 * target's stat. AsMade compares the current stat by device, inode, mode and device numbers, and
 * for a link also checks that the link still names the same file. AllSpecialKinds offers the
 * device kinds only when a single trial mknod succeeds.
 */
#include "support/SpecialFile.h"

#include <sys/socket.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace pagelume::test {

namespace fs = std::filesystem;

namespace {

// A device with the null device's numbers: nothing is lost should a reader
// open it after all.
void MakeDevice(const fs::path& path) {
    if (::mknod(path.c_str(), S_IFCHR | 0666, ::makedev(1, 3)) != 0)
        throw std::runtime_error("mknod " + path.string() + ": " + std::strerror(errno));
}

// Whether this process may make a device: tried once in a folder of its own.
bool CanMakeDevices() {
    // The static is set up once per process, so the trial runs only on the first call. The trial
    // folder and its device are removed whatever the outcome.
    static const bool can = [] {
        std::string folder = (fs::temp_directory_path() / "pagelume-device-XXXXXX").string();
        if (::mkdtemp(folder.data()) == nullptr)
            return false;
        const fs::path device = fs::path(folder) / "null";
        const bool made = ::mknod(device.c_str(), S_IFCHR | 0666, ::makedev(1, 3)) == 0;
        std::error_code error;
        fs::remove_all(folder, error);
        return made;
    }();
    return can;
}

int BoundSocket(const fs::path& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // sun_path must also hold the closing zero, so a path as long as the array is refused before
    // strcpy.
    if (path.string().size() >= sizeof address.sun_path)
        throw std::runtime_error("socket path too long: " + path.string());
    std::strcpy(address.sun_path, path.c_str());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // Binding creates the socket file at the path; the descriptor stays open in fSocket until the
    // destructor.
    if (fd < 0 || ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        throw std::runtime_error("socket " + path.string() + ": " + std::strerror(errno));
    return fd;
}

// The mode covers both type and permissions, and st_rdev tells devices apart, so a device swapped
// for one with other numbers does not match.
bool SameStat(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_mode == b.st_mode &&
           a.st_rdev == b.st_rdev;
}

}  // namespace

std::vector<SpecialKind> AllSpecialKinds() {
    std::vector<SpecialKind> kinds = {SpecialKind::kNamedPipe, SpecialKind::kSocket,
                                      SpecialKind::kFolder, SpecialKind::kLinkToPipe};
    if (CanMakeDevices()) {
        kinds.push_back(SpecialKind::kDevice);
        kinds.push_back(SpecialKind::kLinkToDevice);
    }
    return kinds;
}

SpecialFile::SpecialFile(SpecialKind kind, fs::path path) : fKind(kind), fPath(std::move(path)) {
    switch (kind) {
        case SpecialKind::kNamedPipe:
            fWatch = std::make_unique<FifoWatch>(fPath.string());
            fTarget = fPath;
            break;
        case SpecialKind::kSocket:
            fSocket = BoundSocket(fPath);
            fTarget = fPath;
            break;
        case SpecialKind::kFolder:
            fs::create_directory(fPath);
            fTarget = fPath;
            break;
        case SpecialKind::kDevice:
            MakeDevice(fPath);
            fTarget = fPath;
            break;
        case SpecialKind::kLinkToPipe:
            fTarget = fPath.string() + ".pipe";
            fWatch = std::make_unique<FifoWatch>(fTarget.string());
            // The link holds only the target's file name, so it resolves in the link's own folder:
            // /h/workspace.db points to workspace.db.pipe.
            fs::create_symlink(fTarget.filename(), fPath);
            break;
        case SpecialKind::kLinkToDevice:
            fTarget = fPath.string() + ".device";
            MakeDevice(fTarget);
            fs::create_symlink(fTarget.filename(), fPath);
            break;
    }
    // For a link, stat follows it, so fMade describes the pipe or device, not the link itself.
    if (::stat(fTarget.c_str(), &fMade) != 0)
        throw std::runtime_error("stat " + fTarget.string() + ": " + std::strerror(errno));
}

SpecialFile::~SpecialFile() {
    if (fSocket >= 0)
        ::close(fSocket);
}

std::string SpecialFile::Name() const {
    switch (fKind) {
        case SpecialKind::kLinkToPipe:
            return "a link to a named pipe";
        case SpecialKind::kLinkToDevice:
            return "a link to a device";
        default:
            return Kind();
    }
}

std::string SpecialFile::Kind() const {
    switch (fKind) {
        case SpecialKind::kNamedPipe:
        case SpecialKind::kLinkToPipe:
            return "a named pipe";
        case SpecialKind::kSocket:
            return "a socket";
        case SpecialKind::kFolder:
            return "a folder";
        case SpecialKind::kDevice:
        case SpecialKind::kLinkToDevice:
            return "a device";
    }
    return "";
}

bool SpecialFile::Opened() const {
    // Only the pipe kinds have a watch; for the others fWatch is null and the answer is false.
    return fWatch && fWatch->Opened();
}

bool SpecialFile::AsMade() const {
    struct stat now {};
    // A removed target, or one replaced by a file with another inode or mode, fails here.
    if (::stat(fTarget.c_str(), &now) != 0 || !SameStat(now, fMade))
        return false;
    if (fPath != fTarget) {
        std::error_code error;
        if (!fs::is_symlink(fs::symlink_status(fPath, error)) ||
            fs::read_symlink(fPath, error) != fTarget.filename())
            return false;
    }
    std::error_code error;
    // A folder also fails once anything is put inside it; is_empty with an error_code gives false
    // when it cannot read the folder.
    return fKind != SpecialKind::kFolder || fs::is_empty(fPath, error);
}

}  // namespace pagelume::test
