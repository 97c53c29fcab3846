// Making and running commands, and the session's command log.
#include "CmdUtils.h"

#include <memory>

#include "ICommand.h"
#include "InterfacePtr.h"
#include "core/Boss.h"
#include "core/CommandLog.h"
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
    if (command)
        CommandLog::Of(*host).Record(commandClass, CommandLog::Event::Created);
    return command.forget();
}

ErrorCode CmdUtils::ProcessCommand(ICommand* command) {
    using namespace pagehost;
    if (!command)
        return kFailure;
    const ErrorCode result = command->Do();
    if (Host* host = Host::Current()) {
        const Boss* boss = Boss::From(command);
        CommandLog::Of(*host).Record(boss ? boss->GetClass() : kInvalidClass,
                                     CommandLog::Event::Processed, result);
    }
    return result;
}

ErrorCode CmdUtils::ScheduleCommand(ICommand* command) {
    return ProcessCommand(command);
}
