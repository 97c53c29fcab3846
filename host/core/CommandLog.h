// CommandLog: what the host's commands did in the running session: every
// command made (CmdUtils::CreateCommand) and processed, in order, with the
// data set on it in the order it was set, its item list and its result; the
// ends of outermost command sequences and the global error codes set. The
// host keeps it for diagnostics; tests read it. Ends with the host. Host
// thread only.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "IDType.h"
#include "PMString.h"
#include "PMTypes.h"

class IPMUnknown;

namespace pagehost {

class Host;

class CommandLog {
public:
    // The log of the running host (made on first use, gone with the host).
    static CommandLog& Of(Host& host);

    enum class Event { Created, Processed, SequenceEnded, GlobalErrorSet };
    struct Entry {
        ClassID commandClass;
        Event event;
        ErrorCode result;  // Processed, SequenceEnded, GlobalErrorSet
        // Processed: the data set on the command, one text per setter call
        // in call order ("ITextInset.SetInset 4"), then the item list
        // ("items 12 14").
        std::vector<std::string> data;
        std::string name;  // SequenceEnded: its name; GlobalErrorSet: the message
    };

    void Record(ClassID commandClass, Event event, ErrorCode result = kSuccess) {
        fEntries.push_back({commandClass, event, result, {}, {}});
    }
    // A data interface of `command` tells what was set on it; the texts go
    // with the command's Processed entry.
    void NoteData(const IPMUnknown* command, std::string text);
    // The command was processed: its noted data, then `items`.
    void RecordProcessed(const IPMUnknown* command, ClassID commandClass, std::string items,
                         ErrorCode result);
    // A command made but never processed drops its notes when it dies.
    void Forget(const IPMUnknown* command) { fPending.erase(command); }
    // The outermost sequence ended with `result`.
    void RecordSequenceEnd(const PMString& name, ErrorCode result);
    void RecordGlobalError(ErrorCode code, const PMString& message);

    const std::vector<Entry>& Entries() const { return fEntries; }
    int Count(ClassID commandClass, Event event) const;
    // The last Processed entry of `commandClass`; null when there is none.
    const Entry* LastProcessed(ClassID commandClass) const;
    void Clear() { fEntries.clear(); }

private:
    std::vector<Entry> fEntries;
    std::map<const IPMUnknown*, std::vector<std::string>> fPending;
};

// Notes data set on a command boss in the running host's log (nothing when
// no host runs). For the host's command data implementations.
void NoteCommandData(const IPMUnknown* command, std::string text);

}  // namespace pagehost
