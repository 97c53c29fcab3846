// The session's tools, the tool bosses, the toolbox and the tool utility.
#include "edit/Tools.h"

#include <memory>
#include <new>

#include "BossUtils.h"
#include "CPMUnknown.h"
#include "ITool.h"
#include "IToolBoxUtils.h"
#include "InterfaceFactory.h"
#include "InterfacePtr.h"
#include "core/FaultSwitches.h"
#include "core/Host.h"
#include "core/HostImplementationIDs.h"
#include "core/HostService.h"
#include "core/ObjectModel.h"

namespace pagehost {

namespace {
// The host service keeps one Tools for each host and builds it the first time Of asks.
HostService<Tools> gTools;
}

// Returns the host's Tools, creating a fresh one on first use; a fresh one starts with the pointer
// tool boss current.
Tools& Tools::Of(Host& host) {
    return gTools.Get(host, [] { return std::make_unique<Tools>(); });
}

bool Tools::IsTool(ClassID toolClass) {
    // Only these two boss classes count as tools, so any other class, kInvalidClass included, is
    // refused here and by every caller below.
    return toolClass == kPointerToolBoss || toolClass == kIBeamToolBoss;
}

bool Tools::MakeCurrent(ClassID toolClass) {
    // The switch name is the refusal prefix followed by the tool's class in hex; while that switch
    // is on, fCurrent keeps its old value and the call reports false.
    if (!IsTool(toolClass) ||
        FaultSwitches::Instance().IsOn(faults::kToolRefusesPrefix + HexID(toolClass))) {
        return false;
    }
    fCurrent = toolClass;
    return true;
}

namespace {

class HostTool : public CPMUnknown<ITool> {
public:
    explicit HostTool(IPMUnknown* boss) : CPMUnknown<ITool>(boss) {}

    ClassID GetToolClass() const override { return ::GetClass(this); }
    bool16 IsCurrentTool() const override {
        // Without a current host no tool is current, so this reports kFalse; otherwise it compares
        // the host's current tool with the class of this interface's boss.
        Host* host = Host::Current();
        return host && Tools::Of(*host).Current() == GetToolClass() ? kTrue : kFalse;
    }
};

class HostToolManager : public CPMUnknown<IToolManager> {
public:
    explicit HostToolManager(IPMUnknown* boss) : CPMUnknown<IToolManager>(boss) {}

    ClassID GetCurrentToolClass() const override {
        Host* host = Host::Current();
        // Without a current host there is no tool to report, so kInvalidClass is returned.
        return host ? Tools::Of(*host).Current() : kInvalidClass;
    }
};

class HostToolBoxUtils : public CPMUnknown<IToolBoxUtils> {
public:
    explicit HostToolBoxUtils(IPMUnknown* boss) : CPMUnknown<IToolBoxUtils>(boss) {}

    ITool* QueryTool(ClassID toolClass) const override {
        // Non-tool classes are refused before any boss is created.
        if (!Tools::IsTool(toolClass))
            return nullptr;
        InterfacePtr<IPMUnknown> boss(ObjectModel::Instance().CreateFreeBoss(toolClass));
        return boss ? static_cast<ITool*>(boss->QueryInterface(IID_ITOOL)) : nullptr;
    }
    IToolManager* QueryToolManager(ClassID managerClass) const override {
        // Only the tool manager boss is served; any other class gets null without creating a boss.
        if (managerClass != kToolManagerBoss)
            return nullptr;
        InterfacePtr<IPMUnknown> boss(ObjectModel::Instance().CreateFreeBoss(managerClass));
        return boss ? static_cast<IToolManager*>(boss->QueryInterface(IID_ITOOLMANAGER)) : nullptr;
    }
    bool16 SetActiveTool(IToolManager* manager, ClassID toolClass) override {
        Host* host = Host::Current();
        // The manager is only checked for null; the choice itself goes through Tools::MakeCurrent,
        // so its refusal rules decide the result.
        if (!host || !manager)
            return kFalse;
        return Tools::Of(*host).MakeCurrent(toolClass) ? kTrue : kFalse;
    }
};

}  // namespace
}  // namespace pagehost

using pagehost::HostTool;
using pagehost::HostToolBoxUtils;
using pagehost::HostToolManager;

CREATE_PMINTERFACE(HostTool, kHostToolImpl)
CREATE_PMINTERFACE(HostToolManager, kHostToolManagerImpl)
CREATE_PMINTERFACE(HostToolBoxUtils, kHostToolBoxUtilsImpl)
