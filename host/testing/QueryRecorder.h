// Records every interface query made of a boss while it lives: which UID was
// asked for which interface, and whether the boss answered. Tests read it to
// see which nodes a walk really visited, and in which order. One recorder at
// a time; the host's own implementations query too, so tests pick the
// interfaces they look at.
#pragma once

#include <vector>

#include "core/QueryWatch.h"

namespace pagehost::testing {

class QueryRecorder {
public:
    QueryRecorder();
    ~QueryRecorder();
    QueryRecorder(const QueryRecorder&) = delete;
    QueryRecorder& operator=(const QueryRecorder&) = delete;

    const std::vector<QueryEvent>& Events() const { return fEvents; }
    // The UIDs asked for `iid`, in order (answered or not).
    std::vector<UID> AskedFor(PMIID iid) const;
    void Clear() { fEvents.clear(); }

private:
    static void Record(void* self, const QueryEvent& event);

    std::vector<QueryEvent> fEvents;
};

}  // namespace pagehost::testing
