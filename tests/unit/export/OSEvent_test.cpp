#include "export/OSEvent.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// Polls `condition` until it holds or five seconds have passed.
template <typename Condition>
bool Eventually(Condition condition) {
    Clock::time_point const giveUp = Clock::now() + std::chrono::seconds(5);
    while (!condition()) {
        if (Clock::now() > giveUp) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
}

// An unlimited wait that is expected to pass at once. Runs it on a thread; if
// it has not come back within five seconds, sets the event to free the thread
// and answers false, so a fault fails the test instead of hanging it.
bool PassesUnlimitedWait(OSEvent& event) {
    std::atomic<bool> returned{false};
    std::atomic<bool> result{false};
    std::thread waiter([&] {
        result = event.wait(OSEvent::kInfinite);
        returned = true;
    });
    bool const inTime = Eventually([&] { return returned.load(); });
    while (!returned) {
        event.set();
        std::this_thread::yield();
    }
    waiter.join();
    return inTime && result;
}

// Threads that each wait once without limit on one event and count their
// returns. The destructor sets the event until every thread has come back, so
// a failed test never hangs.
class Waiters {
public:
    Waiters(OSEvent& event, int count) : m_event(event) {
        for (int i = 0; i < count; ++i) {
            m_threads.emplace_back([this] {
                if (m_event.wait(OSEvent::kInfinite)) {
                    ++m_returnedTrue;
                }
                ++m_returned;
            });
        }
    }

    ~Waiters() {
        while (m_returned < static_cast<int>(m_threads.size())) {
            m_event.set();
            std::this_thread::yield();
        }
        for (std::thread& thread : m_threads) {
            thread.join();
        }
    }

    int Returned() const { return m_returned; }
    int ReturnedTrue() const { return m_returnedTrue; }

private:
    OSEvent& m_event;
    std::vector<std::thread> m_threads;
    std::atomic<int> m_returned{0};
    std::atomic<int> m_returnedTrue{0};
};

// Time for a woken thread to show that it was woken; only used where the test
// must see that something does NOT happen.
constexpr milliseconds kQuietPeriod(50);

}  // namespace

TEST(OSEventDeadline, CarriesNanosecondsIntoSeconds) {
    static const struct {
        time_t seconds;
        long microseconds;
        uint32 milliseconds;
        time_t deadlineSeconds;
        long deadlineNanoseconds;
    } cases[] = {
        {100, 700000, 1500, 102, 200000000},  // 0.7 s + 1.5 s carries one second
        {100, 0, 0, 100, 0},
        {100, 999999, 999, 101, 998999000},  // the largest sum, just below two seconds
        {100, 500000, 500, 101, 0},          // exactly one second carried
        {100, 250000, 2000, 102, 250000000},
        {0, 0, 0xFFFFFFFE, 4294967, 294000000},  // 49.7 days, not "no limit"
    };
    for (auto const& c : cases) {
        timespec const deadline = OSEvent::DeadlineAfter(c.seconds, c.microseconds, c.milliseconds);
        EXPECT_EQ(deadline.tv_sec, c.deadlineSeconds)
            << c.microseconds << " us + " << c.milliseconds << " ms";
        EXPECT_EQ(deadline.tv_nsec, c.deadlineNanoseconds)
            << c.microseconds << " us + " << c.milliseconds << " ms";
    }
}

TEST(OSEvent, ASetEventPassesEveryWaitAndStaysSet) {
    for (bool const manualReset : {false, true}) {
        OSEvent event(manualReset, true);
        ASSERT_TRUE(event.IsUsable());
        EXPECT_TRUE(PassesUnlimitedWait(event));
        EXPECT_TRUE(event.wait(0));
        EXPECT_TRUE(PassesUnlimitedWait(event)) << "waiting must not clear the flag";
        EXPECT_TRUE(event.wait(0)) << "waiting must not clear the flag";
    }
}

TEST(OSEvent, AClearEventTimesOut) {
    OSEvent event(false, false);
    Clock::time_point const start = Clock::now();
    EXPECT_FALSE(event.wait(0));
    EXPECT_LT(Clock::now() - start, milliseconds(20)) << "wait(0) must not block";

    Clock::time_point const timedStart = Clock::now();
    EXPECT_FALSE(event.wait(60));
    EXPECT_GE(Clock::now() - timedStart, milliseconds(60));
}

TEST(OSEvent, ResetMakesWaitsBlockAndSetLetsThemPass) {
    OSEvent event(false, true);
    event.reset();
    EXPECT_FALSE(event.wait(0));
    event.set();  // nobody waits: the flag simply stays set
    EXPECT_TRUE(event.wait(0));
    EXPECT_TRUE(event.wait(0));
    event.reset();
    EXPECT_FALSE(event.wait(0));
}

TEST(OSEvent, ATimedWaitReturnsTrueAsSoonAsAnotherThreadSets) {
    OSEvent event(false, false);
    std::atomic<bool> result{false};
    Clock::time_point const start = Clock::now();
    std::thread waiter([&] { result = event.wait(10000); });
    ASSERT_TRUE(Eventually([&] { return event.WaitingCount() == 1; }));
    event.set();
    waiter.join();
    EXPECT_TRUE(result);
    EXPECT_LT(Clock::now() - start, milliseconds(5000));
}

TEST(OSEvent, TheGuardCycleLetsOneHolderInAtATime) {
    // The responder's cycle: wait, reset, work, set.
    OSEvent event(false, true);
    ASSERT_TRUE(PassesUnlimitedWait(event));
    event.reset();
    {
        Waiters next(event, 1);
        ASSERT_TRUE(Eventually([&] { return event.WaitingCount() == 1; }));
        std::this_thread::sleep_for(kQuietPeriod);
        EXPECT_EQ(next.Returned(), 0) << "a second holder got in while the first held the guard";
        event.set();
        ASSERT_TRUE(Eventually([&] { return next.Returned() == 1; }));
        EXPECT_EQ(next.ReturnedTrue(), 1);
    }
}

TEST(OSEvent, ManualResetReleasesAllWaitersAtOnce) {
    OSEvent event(true, false);
    Waiters waiters(event, 3);
    ASSERT_TRUE(Eventually([&] { return event.WaitingCount() == 3; }));
    EXPECT_EQ(waiters.Returned(), 0);

    event.set();
    ASSERT_TRUE(Eventually([&] { return waiters.Returned() == 3; }));
    EXPECT_EQ(waiters.ReturnedTrue(), 3);
    EXPECT_TRUE(event.wait(0)) << "the released waiters must leave the flag set";
}

TEST(OSEvent, AutomaticResetReleasesOneWaiterPerSet) {
    OSEvent event(false, false);
    Waiters waiters(event, 3);
    ASSERT_TRUE(Eventually([&] { return event.WaitingCount() == 3; }));

    for (int released = 1; released <= 3; ++released) {
        event.set();
        ASSERT_TRUE(Eventually([&] { return waiters.Returned() >= released; }));
        std::this_thread::sleep_for(kQuietPeriod);
        EXPECT_EQ(waiters.Returned(), released) << "one set woke more than one waiter";
        EXPECT_EQ(event.WaitingCount(), static_cast<uint32>(3 - released));
        // The flag stays set after the release: a newcomer passes at once.
        EXPECT_TRUE(event.wait(0));
    }
    EXPECT_EQ(waiters.ReturnedTrue(), 3);
}
