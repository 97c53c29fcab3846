/*
 * Installs a static callback with this recorder as its context, so each query event is appended to
 * fEvents until the destructor uninstalls it.
 */
#include "testing/QueryRecorder.h"

namespace pagehost::testing {

QueryRecorder::QueryRecorder() {
    SetQueryWatcher(&QueryRecorder::Record, this);
}

QueryRecorder::~QueryRecorder() {
    SetQueryWatcher(nullptr, nullptr);
}

// Keeps order and repeats, as recorded.
std::vector<UID> QueryRecorder::AskedFor(PMIID iid) const {
    std::vector<UID> uids;
    for (const QueryEvent& event : fEvents) {
        if (event.iid == iid)
            uids.push_back(event.uid);
    }
    return uids;
}

void QueryRecorder::Record(void* self, const QueryEvent& event) {
    // self is the pointer passed to SetQueryWatcher in the constructor.
    static_cast<QueryRecorder*>(self)->fEvents.push_back(event);
}

}  // namespace pagehost::testing
