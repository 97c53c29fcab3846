// OSEvent: an event flag over a POSIX mutex and condition variable.
//
// The save responder embeds one as the guard around its signal handling: it
// waits on it, clears it with reset(), does its work and sets it again with
// set(). Waiting only observes the flag and never clears it, in either mode;
// consuming the event is the owner's business. The modes differ only in the
// wake-up: set() wakes every blocked waiter in manual-reset mode and one in
// automatic-reset mode.
//
// Safe to use from several threads. The owner must not destroy the event while
// a thread waits on it. Not copyable: the waiters hold its address.
#pragma once

#include <pthread.h>
#include <ctime>

#include "PMTypes.h"

class OSEvent {
public:
    // The wait argument that means no time limit.
    static constexpr uint32 kInfinite = 0xFFFFFFFF;

    // Creates the event set (`initialState` true) or clear. Reports nothing; an
    // event whose mutex or condition variable could not be set up is unusable,
    // which IsUsable() tells (see there).
    OSEvent(bool manualReset, bool initialState);
    ~OSEvent();

    OSEvent(OSEvent const&) = delete;
    OSEvent& operator=(OSEvent const&) = delete;

    // Blocks until the flag is set or `milliseconds` have passed; kInfinite
    // waits without limit. Returns true when the flag was seen set, false when
    // the limit passed first (so wait(0) on a clear event returns false at
    // once). Any other value, 0xFFFFFFFE included, is a timed wait.
    bool wait(uint32 milliseconds);

    // Marks the event set, then wakes all waiters (manual reset) or one
    // (automatic reset).
    inline void set() {
        if (!m_usable) {
            return;
        }
        pthread_mutex_lock(&m_mutex);
        m_signaled = true;
        pthread_mutex_unlock(&m_mutex);
        // Woken waiters test the flag again under the mutex, so the wake-up
        // need not hold it.
        if (m_manualReset) {
            pthread_cond_broadcast(&m_cond);
        } else {
            pthread_cond_signal(&m_cond);
        }
    }

    // Marks the event clear. Wakes nobody.
    inline void reset() {
        if (!m_usable) {
            return;
        }
        pthread_mutex_lock(&m_mutex);
        m_signaled = false;
        pthread_mutex_unlock(&m_mutex);
    }

    // False when construction failed. Such an event never blocks: wait()
    // returns false at once, set() and reset() do nothing.
    bool IsUsable() const { return m_usable; }

    // How many threads are blocked in wait() at this moment. For tests, which
    // must know that their threads are really waiting before they set.
    uint32 WaitingCount();

    // The absolute deadline `milliseconds` after the time `seconds` plus
    // `microseconds`, with the nanoseconds carried into the seconds.
    // REQUIRES: 0 <= microseconds < 1,000,000.
    static timespec DeadlineAfter(time_t seconds, long microseconds, uint32 milliseconds);

private:
    pthread_cond_t m_cond;
    pthread_mutex_t m_mutex;
    bool m_manualReset;
    bool m_signaled;
    bool m_usable;
    uint32 m_waiting;
};
