// The wait cursor. On a terminal a small spinner turns on the status line
// while a cursor is up, with the page progress the host reports beside it
// (core/PageProgress.h); it runs on a thread of its own because the work it
// waits for runs on the host's only other thread.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "AcquireWaitCursor.h"
#include "core/PageProgress.h"
#include "core/StatusLine.h"

namespace pagehost {
namespace {

std::atomic<int32> gNow{0};
std::atomic<int32> gInAll{0};

class Spinner {
public:
    void Start() {
        if (!StatusLine::Shown())
            return;
        std::lock_guard<std::mutex> lock(fMutex);
        if (fThread.joinable())
            return;
        fStop = false;
        fStatus.clear();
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
        StatusLine::Clear();
    }
    void SetStatus(const std::string& status) {
        std::lock_guard<std::mutex> lock(fMutex);
        if (!fThread.joinable())
            return;
        fStatus = status;
        DrawLocked();
    }
    ~Spinner() { Stop(); }

private:
    void DrawLocked() {
        static const char kFrames[] = "|/-\\";
        std::string line(1, kFrames[fFrame % 4]);
        if (!fStatus.empty())
            line += " " + fStatus;
        StatusLine::Draw(line);
    }
    void Run() {
        std::unique_lock<std::mutex> lock(fMutex);
        for (; !fStop; ++fFrame) {
            DrawLocked();
            fWake.wait_for(lock, std::chrono::milliseconds(120), [this] { return fStop; });
        }
    }

    std::mutex fMutex;
    std::condition_variable fWake;
    std::thread fThread;
    bool fStop = false;
    unsigned fFrame = 0;
    std::string fStatus;
};

Spinner& TheSpinner() {
    static Spinner spinner;
    return spinner;
}

}  // namespace

}  // namespace pagehost

// The page progress shows beside the spinner while a cursor is up, and goes
// nowhere otherwise.
AcquireWaitCursor::AcquireWaitCursor() {
    ++pagehost::gInAll;
    if (pagehost::gNow++ == 0) {
        pagehost::TheSpinner().Start();
        pagehost::PageProgress::SetSink(
            [](const std::string& text) { pagehost::TheSpinner().SetStatus(text); });
    }
}

AcquireWaitCursor::~AcquireWaitCursor() {
    if (--pagehost::gNow == 0) {
        pagehost::PageProgress::SetSink(nullptr);
        pagehost::TheSpinner().Stop();
    }
}

int32 AcquireWaitCursor::ShownNow() {
    return pagehost::gNow;
}
int32 AcquireWaitCursor::ShownInAll() {
    return pagehost::gInAll;
}
