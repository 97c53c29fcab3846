// FolderLock: finding, making, opening and locking the folder.
#include "export/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace {

// The folder part of `filePath`: "." for a bare name, "/" at the top.
std::string folder_of(const std::string& filePath) {
    const std::string::size_type slash = filePath.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? std::string("/") : filePath.substr(0, slash);
}

int open_folder(const std::string& folder) {
    return ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

// Makes `folder` and every folder above it that is missing. Failures are
// left to the open that follows.
void make_folders(const std::string& folder) {
    std::string::size_type end = folder.find('/', 1);
    while (true) {
        ::mkdir(folder.substr(0, end).c_str(), 0777);
        if (end == std::string::npos) {
            return;
        }
        end = folder.find('/', end + 1);
    }
}

}  // namespace

FolderLock::FolderLock(const std::string& filePath) : m_folder(-1) {
    if (filePath.empty()) {
        return;
    }
    const std::string folder = folder_of(filePath);
    int fd = open_folder(folder);
    if (fd < 0 && errno == ENOENT) {
        make_folders(folder);
        fd = open_folder(folder);
    }
    if (fd < 0) {
        return;
    }
    int result;
    do {
        result = ::flock(fd, LOCK_EX);
    } while (result != 0 && errno == EINTR);
    if (result != 0) {
        ::close(fd);
        return;
    }
    m_folder = fd;
}

FolderLock::~FolderLock() {
    if (m_folder >= 0) {
        // Closing the only descriptor of the open folder drops the lock.
        ::close(m_folder);
    }
}
