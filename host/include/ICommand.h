// ICommand: a host command, a boss whose other interfaces carry its data.
// Make one with CmdUtils::CreateCommand, fill its data, then process it.
#pragma once

#include "CPMUnknown.h"
#include "HostIDs.h"
#include "IPMUnknown.h"

class ICommand : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ICOMMAND;
    // Carries the command out; the host's error code.
    virtual ErrorCode Do() = 0;
};

class CCommand : public CPMUnknown<ICommand> {
public:
    explicit CCommand(IPMUnknown* boss) : CPMUnknown<ICommand>(boss) {}
};
