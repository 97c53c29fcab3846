// CommandLog: what the host's commands did in the running session: every
// command made (CmdUtils::CreateCommand) and processed, in order, with its
// result. The host keeps it for diagnostics; tests read it. Ends with the
// host. Host thread only.
#pragma once

#include <vector>

#include "IDType.h"
#include "PMTypes.h"

namespace pagehost {

class Host;

class CommandLog {
public:
    // The log of the running host (made on first use, gone with the host).
    static CommandLog& Of(Host& host);

    enum class Event { Created, Processed };
    struct Entry {
        ClassID commandClass;
        Event event;
        ErrorCode result;  // Processed only
    };

    void Record(ClassID commandClass, Event event, ErrorCode result = kSuccess) {
        fEntries.push_back({commandClass, event, result});
    }
    const std::vector<Entry>& Entries() const { return fEntries; }
    int Count(ClassID commandClass, Event event) const;

private:
    std::vector<Entry> fEntries;
};

}  // namespace pagehost
