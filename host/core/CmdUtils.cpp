// Making and running commands, and the session's command log.
#include "CmdUtils.h"

#include <memory>
#include <string>
#include <utility>

#include "ICommand.h"
#include "InterfacePtr.h"
#include "core/Boss.h"
#include "core/CommandLog.h"
#include "core/CommandSequences.h"
#include "core/DataBase.h"
#include "core/FaultSwitches.h"
#include "core/Host.h"
#include "core/HostService.h"
#include "core/ObjectModel.h"

namespace pagehost {

namespace {
HostService<CommandLog> gLog;
}

CommandLog& CommandLog::Of(Host& host) {
    return gLog.Get(host, [] { return std::make_unique<CommandLog>(); });
}

void CommandLog::NoteData(const IPMUnknown* command, std::string text) {
    fPending[command].push_back(std::move(text));
}

void CommandLog::RecordProcessed(const IPMUnknown* command, ClassID commandClass, std::string items,
                                 ErrorCode result) {
    Entry entry{commandClass, Event::Processed, result, {}, {}};
    auto pending = fPending.find(command);
    if (pending != fPending.end()) {
        entry.data = std::move(pending->second);
        fPending.erase(pending);
    }
    entry.data.push_back(std::move(items));
    fEntries.push_back(std::move(entry));
}

void CommandLog::RecordSequenceEnd(const PMString& name, ErrorCode result) {
    fEntries.push_back({kInvalidClass, Event::SequenceEnded, result, {}, name.GetPlatformString()});
}

void CommandLog::RecordGlobalError(ErrorCode code, const PMString& message) {
    fEntries.push_back(
        {kInvalidClass, Event::GlobalErrorSet, code, {}, message.GetPlatformString()});
}

const CommandLog::Entry* CommandLog::LastProcessed(ClassID commandClass) const {
    for (auto it = fEntries.rbegin(); it != fEntries.rend(); ++it) {
        if (it->commandClass == commandClass && it->event == Event::Processed)
            return &*it;
    }
    return nullptr;
}

void NoteCommandData(const IPMUnknown* command, std::string text) {
    if (Host* host = Host::Current())
        CommandLog::Of(*host).NoteData(Boss::From(command), std::move(text));
}

int CommandLog::Count(ClassID commandClass, Event event) const {
    int count = 0;
    for (const Entry& entry : fEntries) {
        if (entry.commandClass == commandClass && entry.event == event)
            ++count;
    }
    return count;
}

}  // namespace pagehost

ICommand* CmdUtils::CreateCommand(ClassID commandClass) {
    using namespace pagehost;
    Host* host = Host::Current();
    if (!host ||
        FaultSwitches::Instance().IsOn(faults::kCommandCreateFailsPrefix + HexID(commandClass))) {
        return nullptr;
    }
    InterfacePtr<IPMUnknown> boss(ObjectModel::Instance().CreateFreeBoss(commandClass));
    InterfacePtr<ICommand> command(boss, IID_ICOMMAND);
    if (command) {
        // Notes left by a command that died unprocessed at this address
        // belong to no one.
        CommandLog::Of(*host).Forget(Boss::From(command));
        CommandLog::Of(*host).Record(commandClass, CommandLog::Event::Created);
    }
    return command.forget();
}

namespace {

std::string ItemsText(const UIDList* items) {
    std::string text = "items";
    for (int32 i = 0; items && i < items->Length(); ++i)
        text += " " + std::to_string(items->At(i).Get());
    return text;
}

// Runs the command in a transaction on its item list's database, telling
// the open sequence first that the database may change.
ErrorCode Run(pagehost::Host* host, ICommand* command) {
    using namespace pagehost;
    const ClassID cls = Boss::From(command) ? Boss::From(command)->GetClass() : kInvalidClass;
    if (FaultSwitches::Instance().IsOn(faults::kCommandFailsPrefix + HexID(cls)))
        return kFailure;
    const UIDList* items = command->GetItemList();
    // A closed database is asked whether it lives before it is taken for
    // one: even the cast would read the gone object.
    IDataBase* base = items ? items->GetDataBase() : nullptr;
    if (base && !DataBase::IsAlive(base))
        return kFailure;
    auto* db = static_cast<DataBase*>(base);
    if (!db)
        return command->Do();
    if (host)
        CommandSequences::Of(*host).WillChange(*db);
    if (!db->BeginTransaction())
        return kFailure;
    ErrorCode result = kFailure;
    try {
        result = command->Do();
    } catch (...) {
        db->EndTransaction();
        throw;
    }
    db->EndTransaction();
    return result;
}

}  // namespace

ErrorCode CmdUtils::ProcessCommand(ICommand* command) {
    using namespace pagehost;
    if (!command)
        return kFailure;
    Host* host = Host::Current();
    const Boss* boss = Boss::From(command);
    const ClassID cls = boss ? boss->GetClass() : kInvalidClass;
    ErrorCode result = kFailure;
    // A sequence that has failed runs nothing more: its commands would work
    // on a state that the sequence's end throws away.
    const ErrorCode pending = host ? CommandSequences::Of(*host).GlobalError() : kSuccess;
    if (pending != kSuccess && CommandSequences::Of(*host).Depth() > 0)
        result = pending;
    else
        result = Run(host, command);
    if (host) {
        CommandLog::Of(*host).RecordProcessed(boss, cls, ItemsText(command->GetItemList()), result);
        // Inside a sequence a failed command fails the sequence.
        auto& sequences = CommandSequences::Of(*host);
        if (result != kSuccess && sequences.Depth() > 0 && sequences.GlobalError() == kSuccess)
            sequences.SetGlobalError(result);
    }
    return result;
}

ErrorCode CmdUtils::ScheduleCommand(ICommand* command) {
    return ProcessCommand(command);
}
