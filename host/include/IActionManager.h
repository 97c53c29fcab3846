// IActionManager: the application's menu actions, as the loaded plug-ins'
// resource files declare them. It lives on the application boss, beside the
// shortcut manager (IShortcutManager) and the dialog manager (IDialogMgr).
#pragma once

#include "HostIDs.h"
#include "IPMUnknown.h"
#include "PMString.h"

class IActiveContext;

class IActionManager : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IACTIONMANAGER;

    // Whether a loaded plug-in declares the action.
    virtual bool16 IsValidAction(ActionID action) const = 0;
    // The action's name as its menu item shows it; empty for an unknown one.
    virtual PMString GetActionName(ActionID action) const = 0;
    // Asks the action's component to update the states of its actions and
    // answers the state it gave this one (IActionStateList's values);
    // kDisabled_Unselected for an unknown action.
    virtual int16 GetActionState(IActiveContext* ac, ActionID action) = 0;
    // Updates the states as above and, when the action stays enabled, has
    // its component perform it. kFailure for an unknown or disabled action.
    virtual ErrorCode PerformAction(IActiveContext* ac, ActionID action) = 0;
};
