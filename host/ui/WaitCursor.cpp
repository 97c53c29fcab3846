// The wait cursor. On a terminal a small spinner turns on standard error
// while a cursor is up; it runs on a thread of its own because the work it
// waits for runs on the host's only other thread.
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>

#include "AcquireWaitCursor.h"

namespace {

std::atomic<int32> gNow{0};
std::atomic<int32> gInAll{0};

class Spinner {
public:
    void Start() {
        if (!::isatty(STDERR_FILENO))
            return;
        std::lock_guard<std::mutex> lock(fMutex);
        if (fThread.joinable())
            return;
        fStop = false;
        fThread = std::thread([this] { Run(); });
    }
    void Stop() {
        {
            std::lock_guard<std::mutex> lock(fMutex);
            if (!fThread.joinable())
                return;
            fStop = true;
        }
        fWake.notify_all();
        fThread.join();
        std::fputs("\r \r", stderr);
    }
    ~Spinner() { Stop(); }

private:
    void Run() {
        static const char kFrames[] = "|/-\\";
        std::unique_lock<std::mutex> lock(fMutex);
        for (int frame = 0; !fStop; ++frame) {
            std::fprintf(stderr, "\r%c", kFrames[frame % 4]);
            std::fflush(stderr);
            fWake.wait_for(lock, std::chrono::milliseconds(120), [this] { return fStop; });
        }
    }

    std::mutex fMutex;
    std::condition_variable fWake;
    std::thread fThread;
    bool fStop = false;
};

Spinner& TheSpinner() {
    static Spinner spinner;
    return spinner;
}

}  // namespace

AcquireWaitCursor::AcquireWaitCursor() {
    ++gInAll;
    if (gNow++ == 0)
        TheSpinner().Start();
}

AcquireWaitCursor::~AcquireWaitCursor() {
    if (--gNow == 0)
        TheSpinner().Stop();
}

int32 AcquireWaitCursor::ShownNow() {
    return gNow;
}
int32 AcquireWaitCursor::ShownInAll() {
    return gInAll;
}
