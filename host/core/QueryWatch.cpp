/*
 * Holds one global watcher and its context; NotifyQuery forwards each event to the watcher only
 * while one is installed.
 */
#include "core/QueryWatch.h"

namespace pagehost {
namespace {

QueryWatcher gWatcher = nullptr;
void* gContext = nullptr;

}  // namespace

void SetQueryWatcher(QueryWatcher watcher, void* context) {
    gWatcher = watcher;
    gContext = context;
}

bool QueryWatched() {
    return gWatcher != nullptr;
}

void NotifyQuery(const QueryEvent& event) {
    if (gWatcher)
        gWatcher(gContext, event);
}

}  // namespace pagehost
