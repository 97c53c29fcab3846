// ICommand: a host command, a boss whose other interfaces carry its data.
// Make one with CmdUtils::CreateCommand, fill its data, give it its item
// list (the objects it works on), then process it with
// CmdUtils::ProcessCommand, which runs it inside a transaction on the item
// list's database.
#pragma once

#include "CPMUnknown.h"
#include "HostIDs.h"
#include "IPMUnknown.h"
#include "UIDList.h"

class ICommand : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ICOMMAND;
    // Carries the command out; the host's error code. Called by the host
    // (CmdUtils::ProcessCommand), not by plug-ins.
    virtual ErrorCode Do() = 0;

    // The objects the command works on; replaces any earlier list.
    virtual void SetItemList(const UIDList& items) = 0;
    // The item list; an empty list of no database until one is set. The
    // pointer stays valid while the command lives.
    virtual const UIDList* GetItemList() const = 0;
};

// The base of the host's command implementations: keeps the item list.
class CCommand : public CPMUnknown<ICommand> {
public:
    explicit CCommand(IPMUnknown* boss) : CPMUnknown<ICommand>(boss) {}

    void SetItemList(const UIDList& items) override { fItems = items; }
    const UIDList* GetItemList() const override { return &fItems; }

private:
    UIDList fItems;
};
