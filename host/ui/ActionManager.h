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
    // What became of an action asked for: done; not done, being unknown or
    // disabled; or done, but host work that it asked for failed.
    enum class Outcome { Done, Disabled, WorkFailed };
    // StateOf, then DoAction when the action is enabled.
    Outcome Perform(IActiveContext* ac, ActionID action);
    // Host work asked for by an action failed (the document-save utility's
    // write). The host has reported it; the action's component need not pass
    // the failure on, so it is kept here for whoever performed the action.
    void NoteFailedWork() { ++fFailedWork; }

private:
    IActionComponent* Component(ClassID cls);
    std::map<ActionID, int16> UpdateComponent(IActiveContext* ac, ClassID cls);

    Host& fHost;
    std::map<ClassID, InterfacePtr<IActionComponent>> fComponents;
    unsigned long fFailedWork = 0;  // grows with every NoteFailedWork
};

}  // namespace pagehost
