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
HostService<CommandSequences> gSequences;
}

CommandSequences& CommandSequences::Of(Host& host) {
    return gSequences.Get(host, [] { return std::make_unique<CommandSequences>(); });
}

int32 CommandSequences::Begin() {
    return ++fDepth;
}

ErrorCode CommandSequences::End() {
    if (fDepth <= 0)
        return kFailure;
    if (--fDepth > 0)
        return kSuccess;
    auto restorers = std::move(fRestorers);
    fRestorers.clear();
    const ErrorCode error = fError;
    if (error == kSuccess)
        return kSuccess;
    // Newest first does not matter (one restorer per database), but a
    // database closed since the sequence touched it has nothing to restore.
    for (auto& [db, restore] : restorers) {
        if (DataBase::IsAlive(db) && restore)
            restore();
    }
    fError = kSuccess;
    return error;
}

void CommandSequences::WillChange(DataBase& db) {
    if (fDepth == 0)
        return;
    const bool known = std::any_of(fRestorers.begin(), fRestorers.end(),
                                   [&db](const auto& entry) { return entry.first == &db; });
    if (!known)
        fRestorers.emplace_back(&db, db.Snapshot());
}

namespace {

class HostCommandSequence : public CPMUnknown<ICommandSequence> {
public:
    explicit HostCommandSequence(IPMUnknown* boss) : CPMUnknown<ICommandSequence>(boss) {}

    void SetName(const PMString& name) override { fName = name; }
    PMString GetName() const override { return fName; }
    int32 GetDepth() const override { return fDepth; }

    void Open(int32 depth) { fDepth = depth; }
    bool IsOpen() const { return fDepth > 0; }
    void Close() { fDepth = 0; }

private:
    PMString fName;
    int32 fDepth = 0;  // 0 once ended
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
    static_cast<HostCommandSequence*>(sequence.get())->Open(CommandSequences::Of(*host).Begin());
    return sequence.forget();
}

ErrorCode CmdUtils::EndCommandSequence(ICommandSequence* sequence) {
    using namespace pagehost;
    if (!sequence)
        return kFailure;
    InterfacePtr<ICommandSequence> adopted(sequence);
    auto* own = static_cast<HostCommandSequence*>(sequence);
    Host* host = Host::Current();
    if (!host || !own->IsOpen())
        return kFailure;
    auto& sequences = CommandSequences::Of(*host);
    // Ending an outer sequence ends the inner ones its caller left open.
    ErrorCode result = kSuccess;
    while (sequences.Depth() >= own->GetDepth())
        result = sequences.End();
    CommandLog::Of(*host).RecordSequenceEnd(own->GetName(), result);
    own->Close();
    return result;
}

void ErrorUtils::PMSetGlobalErrorCode(ErrorCode code, const PMString* message, IPMUnknown*,
                                      const PMString*) {
    using namespace pagehost;
    if (Host* host = Host::Current()) {
        CommandSequences::Of(*host).SetGlobalError(code);
        CommandLog::Of(*host).RecordGlobalError(code, message ? *message : PMString());
    }
}

ErrorCode ErrorUtils::PMGetGlobalErrorCode() {
    using namespace pagehost;
    Host* host = Host::Current();
    return host ? CommandSequences::Of(*host).GlobalError() : kSuccess;
}
