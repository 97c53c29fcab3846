// FolderLock: finding, making, opening and locking the folder.
#include "export/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

namespace {

// The folder part of `filePath`: "." for a bare name, "/" at the top.
std::string folder_of(const std::string& filePath) {
    const std::string folder = std::filesystem::path(filePath).parent_path().string();
    return folder.empty() ? std::string(".") : folder;
}

int open_folder(const std::string& folder) {
    return ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

}  // namespace

FolderLock::FolderLock(const std::string& filePath) : m_folder(-1) {
    if (filePath.empty()) {
        return;
    }
    const std::string folder = folder_of(filePath);
    int fd = open_folder(folder);
    if (fd < 0 && errno == ENOENT) {
        // Failures to make it are left to the open that follows.
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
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
