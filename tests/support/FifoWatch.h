// A named pipe that notices when anyone opens it for reading. A reader that
// opens a pipe waits for a writer; the watch plays that writer at once and
// records it, so a program that opens the pipe is caught instead of hanging.
#pragma once

#include <atomic>
#include <string>
#include <thread>

namespace pagelume::test {

class FifoWatch {
public:
    // Makes the pipe at `path`; throws when it cannot.
    explicit FifoWatch(std::string path);
    ~FifoWatch();
    FifoWatch(const FifoWatch&) = delete;
    FifoWatch& operator=(const FifoWatch&) = delete;

    const std::string& Path() const { return fPath; }
    // Whether a reader opened the pipe since the watch began.
    bool Opened() const { return fOpened; }

private:
    void Watch();

    std::string fPath;
    std::atomic<bool> fStop{false};
    std::atomic<bool> fOpened{false};
    std::thread fThread;
};

}  // namespace pagelume::test
