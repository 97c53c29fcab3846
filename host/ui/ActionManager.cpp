/*
 * Each action's component is found through the resource table of actions, created once and cached,
 * then asked to fill a fresh state list in which every action starts out enabled. UpdateStates
 * walks the table and asks each distinct component once, merging the answers. StateOf asks only
 * the component that owns the action. Perform checks that state, then calls DoAction and compares
 * the failed-work count before and after. HostActionManager, the interface on the application
 * boss, passes each call to the current host's manager, and answers disabled or failure when no
 * host is running.
 */
#include "ui/ActionManager.h"

#include <algorithm>
#include <memory>
#include <new>
#include <vector>

#include "IActionManager.h"
#include "IActionStateList.h"
#include "InterfaceFactory.h"
#include "core/Boss.h"
#include "core/Host.h"
#include "core/HostError.h"
#include "core/HostImplementationIDs.h"
#include "core/HostService.h"
#include "core/ObjectModel.h"
#include "ui/ActionStateList.h"
#include "ui/UiResources.h"

namespace pagehost {

namespace {
HostService<ActionManager> gManager;
}

ActionManager& ActionManager::Of(Host& host) {
    // The components are plug-in objects: they go before the plug-ins.
    return gManager.Get(host, [&] { return std::make_unique<ActionManager>(host); });
}

IActionComponent* ActionManager::Component(ClassID cls) {
    auto it = fComponents.find(cls);
    if (it != fComponents.end())
        return it->second.get();
    // On a cache miss the component's boss is created; its own reference is dropped once the
    // interface is taken, so from then on the cached InterfacePtr is what keeps the component
    // alive.
    Boss* boss = ObjectModel::Instance().CreateFreeBoss(cls);
    // Both failures throw before anything is cached, so a later call for the same class tries
    // again.
    if (!boss)
        throw HostError("the action component class " + HexID(cls.Get()) + " is not registered");
    InterfacePtr<IActionComponent> component(boss, UseDefaultIID());
    boss->Release();
    if (!component) {
        throw HostError("the class " + HexID(cls.Get()) +
                        " carries no action component (IID_IACTIONCOMPONENT)");
    }
    return fComponents.emplace(cls, std::move(component)).first->second.get();
}

std::map<ActionID, int16> ActionManager::UpdateComponent(IActiveContext* ac, ClassID cls) {
    // Only the actions owned by cls go into the list, in the order they are declared; an action
    // the component leaves untouched therefore reports the list's starting state, enabled.
    std::vector<ActionID> actions;
    for (const ActionDef& action : UiResources::Of(fHost).Actions()) {
        if (action.component == cls)
            actions.push_back(action.id);
    }
    InterfacePtr<IActionStateList> list = MakeActionStateList(actions);
    Component(cls)->UpdateActionStates(ac, list, kInvalidMousePoint, nullptr);
    std::map<ActionID, int16> states;
    // If the table names an action twice, emplace keeps the state of its first entry.
    for (int32 i = 0; i < list->Length(); ++i)
        states.emplace(list->GetNthAction(i), list->GetNthActionState(i));
    return states;
}

std::map<ActionID, int16> ActionManager::UpdateStates(IActiveContext* ac) {
    std::vector<ClassID> asked;
    std::map<ActionID, int16> states;
    for (const ActionDef& action : UiResources::Of(fHost).Actions()) {
        // Each component is asked about all of its actions at once. For example, with actions A
        // (c1), B (c2) and C (c1), c1 is asked at A and answers for A and C; at C it is skipped.
        if (std::find(asked.begin(), asked.end(), action.component) != asked.end())
            continue;
        asked.push_back(action.component);
        // merge only moves keys that are not already present, so an action answered earlier keeps
        // its earlier state.
        states.merge(UpdateComponent(ac, action.component));
    }
    return states;
}

int16 ActionManager::StateOf(IActiveContext* ac, ActionID action) {
    const ActionDef* def = UiResources::Of(fHost).FindAction(action);
    // An unknown action answers disabled without creating any component.
    if (!def)
        return IActionStateList::kDisabled_Unselected;
    const auto states = UpdateComponent(ac, def->component);
    const auto it = states.find(action);
    return it == states.end() ? IActionStateList::kDisabled_Unselected : it->second;
}

ActionManager::Outcome ActionManager::Perform(IActiveContext* ac, ActionID action) {
    // Unknown actions fail here too, because StateOf answers them disabled, so def is always found
    // below.
    if (!(StateOf(ac, action) & IActionStateList::kEnabledAction))
        return Outcome::Disabled;
    const ActionDef* def = UiResources::Of(fHost).FindAction(action);
    // A count, not a flag: an action performed inside this one neither hides
    // nor clears what failed here.
    const unsigned long failedBefore = fFailedWork;
    Component(def->component)->DoAction(ac, action, kInvalidMousePoint, nullptr);
    return fFailedWork == failedBefore ? Outcome::Done : Outcome::WorkFailed;
}

}  // namespace pagehost

// ---- The action manager interface on the application boss -----------------

namespace {

class HostActionManager : public CPMUnknown<IActionManager> {
public:
    explicit HostActionManager(IPMUnknown* boss) : CPMUnknown<IActionManager>(boss) {}

    bool16 IsValidAction(ActionID action) const override {
        // Without a running host there are no resources, so every action counts as invalid.
        auto* host = pagehost::Host::Current();
        return host && pagehost::UiResources::Of(*host).FindAction(action) ? kTrue : kFalse;
    }
    PMString GetActionName(ActionID action) const override {
        auto* host = pagehost::Host::Current();
        const auto* def = host ? pagehost::UiResources::Of(*host).FindAction(action) : nullptr;
        return def ? PMString(def->name.c_str()) : PMString();
    }
    int16 GetActionState(IActiveContext* ac, ActionID action) override {
        auto* host = pagehost::Host::Current();
        return host ? pagehost::ActionManager::Of(*host).StateOf(ac, action)
                    : IActionStateList::kDisabled_Unselected;
    }
    ErrorCode PerformAction(IActiveContext* ac, ActionID action) override {
        auto* host = pagehost::Host::Current();
        if (!host)
            return kFailure;
        // The action was performed: what failed in the host work it asked for
        // has been reported already.
        return pagehost::ActionManager::Of(*host).Perform(ac, action) ==
                       pagehost::ActionManager::Outcome::Disabled
                   ? kFailure
                   : kSuccess;
    }
};

}  // namespace

CREATE_PMINTERFACE(HostActionManager, kHostActionManagerImpl)
