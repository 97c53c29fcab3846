// A hook that sees every interface query made of a boss, for the host's
// testing tools (testing/QueryRecorder.h). Off unless a test installs one;
// one watcher at a time, on the host's thread.
#pragma once

#include "IDType.h"
#include "PMTypes.h"

class IDataBase;

namespace pagehost {

struct QueryEvent {
    IDataBase* db;  // null for a boss outside any database
    UID uid;
    ClassID cls;
    PMIID iid;
    bool answered;
};

using QueryWatcher = void (*)(void* context, const QueryEvent& event);

// Installs `watcher`; null removes it.
PAGEHOST_EXPORT void SetQueryWatcher(QueryWatcher watcher, void* context);
// Called by Boss::QueryInterface.
void NotifyQuery(const QueryEvent& event);
bool QueryWatched();

}  // namespace pagehost
