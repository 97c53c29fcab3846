// ICommandSequence: a run of commands that succeeds or fails as one. Begun
// by CmdUtils::BeginCommandSequence and ended by
// CmdUtils::EndCommandSequence; sequences nest. When the outermost sequence
// ends while the session's global error code is set, every document that a
// command of the sequence changed goes back to the state it had when the
// sequence began.
#pragma once

#include "HostIDs.h"
#include "IPMUnknown.h"
#include "PMString.h"

class ICommandSequence : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ICOMMANDSEQUENCE;

    // The name the sequence shows (in the command log); empty at first.
    virtual void SetName(const PMString& name) = 0;
    virtual PMString GetName() const = 0;
    // How deep the sequence stands: 1 for an outermost one.
    virtual int32 GetDepth() const = 0;
};
