// IActionComponent: the code behind a plug-in's menu actions. The plug-in's
// resource file names, for each action, the boss class that carries the
// component; the host creates one boss per class for the session and calls
//   UpdateActionStates  before it shows a menu or performs an action, with
//                       every action of the component in the list, enabled;
//   DoAction            when the user picks an action that stayed enabled.
// Both run on the host's thread.
#pragma once

#include "CPMUnknown.h"
#include "HostIDs.h"

class IActionStateList;
class IActiveContext;

// A point on the screen (the mouse position of a menu pick). The stand-in
// host has no screen: it always passes kInvalidMousePoint.
struct SysPoint {
    int32 h = 0;
    int32 v = 0;
};
constexpr SysPoint kInvalidMousePoint{-1, -1};

class IActionComponent : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IACTIONCOMPONENT;

    virtual void UpdateActionStates(IActiveContext* ac, IActionStateList* listToUpdate,
                                    SysPoint mousePoint = kInvalidMousePoint,
                                    IPMUnknown* widget = nullptr) = 0;
    virtual void DoAction(IActiveContext* ac, ActionID actionID,
                          SysPoint mousePoint = kInvalidMousePoint,
                          IPMUnknown* widget = nullptr) = 0;
};

// Base of action components: leaves every state as the host set it and
// performs nothing.
class CActionComponent : public CPMUnknown<IActionComponent> {
public:
    explicit CActionComponent(IPMUnknown* boss) : CPMUnknown<IActionComponent>(boss) {}
    virtual ~CActionComponent() = default;

    void UpdateActionStates(IActiveContext*, IActionStateList*, SysPoint, IPMUnknown*) override {}
    void DoAction(IActiveContext*, ActionID, SysPoint, IPMUnknown*) override {}
};
