// OSEvent: construction, destruction and the two forms of wait.
#include "export/OSEvent.h"

#include <cerrno>

namespace {

constexpr long kNanosecondsPerSecond = 1000000000L;

// Timed waits measure against the monotonic clock, so that a change of the
// time of day (by hand or by a time server) neither stretches nor cuts them.
constexpr clockid_t kWaitClock = CLOCK_MONOTONIC;

// Sets up `cond` to time its waits against kWaitClock. Returns 0 or an error.
int InitCondition(pthread_cond_t* cond) {
    pthread_condattr_t attributes;
    int result = pthread_condattr_init(&attributes);
    if (result != 0) {
        return result;
    }
    result = pthread_condattr_setclock(&attributes, kWaitClock);
    if (result == 0) {
        result = pthread_cond_init(cond, &attributes);
    }
    pthread_condattr_destroy(&attributes);
    return result;
}

}  // namespace

OSEvent::OSEvent(bool manualReset, bool initialState)
    : m_cond(),
      m_mutex(),
      m_manualReset(manualReset),
      m_signaled(initialState),
      m_usable(false),
      m_waiting(0) {
    if (pthread_mutex_init(&m_mutex, nullptr) != 0) {
        return;  // the condition variable is left alone
    }
    if (InitCondition(&m_cond) != 0) {
        pthread_mutex_destroy(&m_mutex);
        return;
    }
    m_usable = true;
}

OSEvent::~OSEvent() {
    if (m_usable) {
        pthread_cond_destroy(&m_cond);
        pthread_mutex_destroy(&m_mutex);
    }
}

timespec OSEvent::DeadlineAfter(time_t seconds, long microseconds, uint32 milliseconds) {
    // At most 999,999,000 + 999,000,000 nanoseconds: below two seconds, so one
    // division carries it.
    long const nanoseconds =
        microseconds * 1000L + static_cast<long>(milliseconds % 1000) * 1000000L;
    timespec deadline{};
    deadline.tv_sec = seconds + static_cast<time_t>(milliseconds / 1000) +
                      static_cast<time_t>(nanoseconds / kNanosecondsPerSecond);
    deadline.tv_nsec = nanoseconds % kNanosecondsPerSecond;
    return deadline;
}

bool OSEvent::wait(uint32 milliseconds) {
    if (!m_usable) {
        return false;
    }

    if (milliseconds == kInfinite) {
        pthread_mutex_lock(&m_mutex);
        ++m_waiting;
        // Whatever the condition wait returns, only the flag ends the wait.
        while (!m_signaled) {
            pthread_cond_wait(&m_cond, &m_mutex);
        }
        --m_waiting;
        pthread_mutex_unlock(&m_mutex);
        return true;
    }

    // The deadline is taken before the mutex, so time spent waiting for the
    // mutex counts against the limit.
    timespec now{};
    clock_gettime(kWaitClock, &now);
    timespec const deadline = DeadlineAfter(now.tv_sec, now.tv_nsec / 1000, milliseconds);

    pthread_mutex_lock(&m_mutex);
    ++m_waiting;
    bool seen = false;
    for (;;) {
        if (m_signaled) {
            seen = true;
            break;
        }
        // A wake-up, a spurious return or another error: test the flag again.
        if (pthread_cond_timedwait(&m_cond, &m_mutex, &deadline) == ETIMEDOUT) {
            break;
        }
    }
    --m_waiting;
    pthread_mutex_unlock(&m_mutex);
    return seen;
}

uint32 OSEvent::WaitingCount() {
    if (!m_usable) {
        return 0;
    }
    pthread_mutex_lock(&m_mutex);
    uint32 const waiting = m_waiting;
    pthread_mutex_unlock(&m_mutex);
    return waiting;
}
