// Command sequences, the global error code, and the sequence boss that
// CmdUtils::BeginCommandSequence hands out.
#include "core/CommandSequences.h"

#include <algorithm>
#include <memory>
#include <new>

#include "CPMUnknown.h"
#include "CmdUtils.h"
#include "ErrorUtils.h"
#include "ICommandSequence.h"
#include "InterfaceFactory.h"
#include "InterfacePtr.h"
#include "core/CommandLog.h"
#include "core/Host.h"
#include "core/HostImplementationIDs.h"
#include "core/HostService.h"
#include "core/ObjectModel.h"

namespace pagehost {

namespace {
// One CommandSequences per host, made on the first call to Of for that host.
HostService<CommandSequences> gSequences;
}

CommandSequences& CommandSequences::Of(Host& host) {
    return gSequences.Get(host, [] { return std::make_unique<CommandSequences>(); });
}

// Serials start at 1 and only grow, so no two sequences share one; after the push, Depth() equals
// the number of sequences now open.
uint64 CommandSequences::Begin() {
    fOpen.push_back(fNextSerial);
    return fNextSerial++;
}

bool CommandSequences::IsOpen(uint64 serial) const {
    return std::find(fOpen.begin(), fOpen.end(), serial) != fOpen.end();
}

ErrorCode CommandSequences::End(uint64 serial) {
    const auto at = std::find(fOpen.begin(), fOpen.end(), serial);
    if (at == fOpen.end())
        return kFailure;
    // Erasing from the found serial to the back also ends every sequence begun inside it: with [1,
    // 2, 3] open, End(2) leaves [1], and sequence 3 is no longer IsOpen.
    fOpen.erase(at, fOpen.end());
    // Only the end of the outermost sequence goes on to restore or clear anything.
    if (!fOpen.empty())
        return kSuccess;
    // The restorers are taken out and the list emptied even on success, so the next outermost
    // sequence snapshots each database afresh.
    auto restorers = std::move(fRestorers);
    fRestorers.clear();
    const ErrorCode error = fError;
    if (error == kSuccess)
        return kSuccess;
    // Newest first does not matter (one restorer per database), but a
    // database closed since the sequence touched it has nothing to restore.
    for (auto& [db, restore] : restorers) {
        // The restorer is empty when the database had no snapshot hook; such a database keeps its
        // changes.
        if (DataBase::IsAlive(db) && restore)
            restore();
    }
    // Reached only when the code was set, so the code is cleared once the databases are put back.
    fError = kSuccess;
    return error;
}

void CommandSequences::WillChange(DataBase& db) {
    if (fOpen.empty())
        return;
    // Only the first change inside the open sequences snapshots a database, so its restorer holds
    // the state from before the sequence touched it.
    const bool known = std::any_of(fRestorers.begin(), fRestorers.end(),
                                   [&db](const auto& entry) { return entry.first == &db; });
    // A database without a hook still gets an entry, with an empty restorer, which keeps later
    // calls from asking again.
    if (!known)
        fRestorers.emplace_back(&db, db.Snapshot());
}

namespace {

// The ICommandSequence handed out by BeginCommandSequence; it holds the serial that names its
// sequence to End and the depth at which it began.
class HostCommandSequence : public CPMUnknown<ICommandSequence> {
public:
    explicit HostCommandSequence(IPMUnknown* boss) : CPMUnknown<ICommandSequence>(boss) {}

    void SetName(const PMString& name) override { fName = name; }
    PMString GetName() const override { return fName; }
    int32 GetDepth() const override { return fDepth; }

    void Open(uint64 serial, int32 depth) {
        fSerial = serial;
        fDepth = depth;
    }
    uint64 Serial() const { return fSerial; }

private:
    PMString fName;
    uint64 fSerial = 0;
    int32 fDepth = 0;
};

}  // namespace

}  // namespace pagehost

using pagehost::HostCommandSequence;
CREATE_PMINTERFACE(HostCommandSequence, kHostCommandSequenceImpl)

ICommandSequence* CmdUtils::BeginCommandSequence() {
    using namespace pagehost;
    Host* host = Host::Current();
    if (!host)
        return nullptr;
    InterfacePtr<IPMUnknown> boss(ObjectModel::Instance().CreateFreeBoss(kCommandSequenceBoss));
    InterfacePtr<ICommandSequence> sequence(boss, IID_ICOMMANDSEQUENCE);
    if (!sequence)
        return nullptr;
    auto& sequences = CommandSequences::Of(*host);
    const uint64 serial = sequences.Begin();
    // The cast holds because this boss's ICommandSequence is HostCommandSequence; depth is read
    // after Begin, so a sequence begun with none open gets 1.
    static_cast<HostCommandSequence*>(sequence.get())->Open(serial, sequences.Depth());
    return sequence.forget();
}

ErrorCode CmdUtils::EndCommandSequence(ICommandSequence* sequence) {
    using namespace pagehost;
    if (!sequence)
        return kFailure;
    // Takes over the caller's reference, so the boss is released on every return, failures
    // included.
    InterfacePtr<ICommandSequence> adopted(sequence);
    auto* own = static_cast<HostCommandSequence*>(sequence);
    Host* host = Host::Current();
    // A sequence that an outer one's end has ended already fails here.
    if (!host || !CommandSequences::Of(*host).IsOpen(own->Serial()))
        return kFailure;
    // Depth 1 means no other sequence was open when this one began.
    const bool outermost = own->GetDepth() == 1;
    const ErrorCode result = CommandSequences::Of(*host).End(own->Serial());
    if (outermost)
        CommandLog::Of(*host).RecordSequenceEnd(own->GetName(), result);
    return result;
}

void ErrorUtils::PMSetGlobalErrorCode(ErrorCode code, const PMString* message, IPMUnknown*,
                                      const PMString*) {
    using namespace pagehost;
    if (Host* host = Host::Current()) {
        // Outside any sequence the code stays set; only the end of an outermost sequence clears
        // it.
        CommandSequences::Of(*host).SetGlobalError(code);
        CommandLog::Of(*host).RecordGlobalError(code, message ? *message : PMString());
    }
}

ErrorCode ErrorUtils::PMGetGlobalErrorCode() {
    using namespace pagehost;
    Host* host = Host::Current();
    // With no host running, no error is pending.
    return host ? CommandSequences::Of(*host).GlobalError() : kSuccess;
}
