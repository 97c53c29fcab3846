// IShortcutManager: the keyboard shortcuts of the application's actions, one
// action per key and modifiers within a context (the host's contexts are
// texts such as "DefaultContext"). It lives on the application boss, beside
// the action manager, and keeps the shortcuts in the host's home folder, so
// that they, and the user's changes to them, outlast the session.
#pragma once

#include "HostIDs.h"
#include "IPMUnknown.h"
#include "PMString.h"
#include "VirtualKey.h"

class IShortcutManager : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ISHORTCUTMANAGER;

    // Whether the action has a shortcut in any context.
    virtual bool16 ActionHasShortcut(ActionID action) const = 0;
    // Gives the action the shortcut in `context`; a key that another action
    // had there passes to this one. kFailure for kVirtualNullKey or an empty
    // context.
    virtual ErrorCode AddShortcut(ActionID action, const PMString& context, const VirtualKey& key,
                                  int16 modifiers) = 0;
    // Removes the shortcut from `context`; kFailure when it had none.
    virtual ErrorCode RemoveShortcut(const PMString& context, const VirtualKey& key,
                                     int16 modifiers) = 0;
    // The action of the shortcut in `context`, or kInvalidActionID.
    virtual ActionID GetActionForShortcut(const PMString& context, const VirtualKey& key,
                                          int16 modifiers) const = 0;
    // The action's shortcuts, in the order they were added.
    virtual int32 GetNumShortcuts(ActionID action) const = 0;
    // Shortcut n of the action; kFalse past the end.
    virtual bool16 GetNthShortcut(ActionID action, int32 n, PMString& context, VirtualKey& key,
                                  int16& modifiers) const = 0;
};
