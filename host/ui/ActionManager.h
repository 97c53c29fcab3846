// The host's side of the menu actions: it creates each action component of
// the loaded plug-ins once per session (releasing them before the plug-ins
// unload), asks the components to update the states of their actions, and
// performs the actions that stay enabled. The action manager interface on
// the application boss (IActionManager) answers through it. Host thread
// only.
#pragma once

#include <map>

#include "IActionComponent.h"
#include "IActiveContext.h"
#include "InterfacePtr.h"

namespace pagehost {

class Host;

class ActionManager {
public:
    // The action manager of the running host (made on first use).
    static ActionManager& Of(Host& host);
    explicit ActionManager(Host& host) : fHost(host) {}

    // Asks every component about all of its actions, in the order the
    // resource files declare them, and answers each action's state. This is
    // what the host does before it shows the menus, and while it is idle.
    // Throws HostError when a component cannot be made.
    std::map<ActionID, int16> UpdateStates(IActiveContext* ac);
    // Asks the action's component about its actions; the action's state.
    int16 StateOf(IActiveContext* ac, ActionID action);
    // StateOf, then DoAction when the action is enabled. kFailure (nothing
    // done) for an unknown or disabled action.
    ErrorCode Perform(IActiveContext* ac, ActionID action);

private:
    IActionComponent* Component(ClassID cls);
    std::map<ActionID, int16> UpdateComponent(IActiveContext* ac, ClassID cls);

    Host& fHost;
    std::map<ClassID, InterfacePtr<IActionComponent>> fComponents;
};

}  // namespace pagehost
