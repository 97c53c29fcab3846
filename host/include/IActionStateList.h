// IActionStateList: the actions whose states the host asks an action
// component to update before it shows or performs them, each with its state.
// The host fills it with every action of the component, enabled; the
// component changes the entries it cares about.
#pragma once

#include "HostIDs.h"
#include "IPMUnknown.h"

class IActionStateList : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IACTIONSTATELIST;

    // Action states.
    static constexpr int16 kDisabled_Unselected = 0;
    static constexpr int16 kEnabledAction = 1;

    virtual int32 Length() const = 0;
    // The action of entry n; kInvalidActionID past the end.
    virtual ActionID GetNthAction(int32 n) const = 0;
    // The state of entry n; kDisabled_Unselected past the end.
    virtual int16 GetNthActionState(int32 n) const = 0;
    // Sets the state of entry n; nothing past the end.
    virtual void SetNthActionState(int32 n, int16 state) = 0;
};
