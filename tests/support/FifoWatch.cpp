#include "support/FifoWatch.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <stdexcept>

namespace pagelume::test {

FifoWatch::FifoWatch(std::string path) : fPath(std::move(path)) {
    if (::mkfifo(fPath.c_str(), 0644) != 0)
        throw std::runtime_error("mkfifo " + fPath + ": " + std::strerror(errno));
    fThread = std::thread([this] { Watch(); });
}

FifoWatch::~FifoWatch() {
    fStop = true;
    fThread.join();
}

void FifoWatch::Watch() {
    while (!fStop) {
        // Opening the writing end without blocking succeeds only while a
        // reader has the pipe open; closing it again gives that reader an
        // end of file.
        const int fd = ::open(fPath.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0) {
            fOpened = true;
            ::close(fd);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

}  // namespace pagelume::test
