// IToolBoxUtils: the tool utility (UtilsBoss::QueryUtils): the session's
// tools and which of them is current.
#pragma once

#include "HostIDs.h"
#include "IPMUnknown.h"

class ITool;
class IToolManager;

class IToolBoxUtils : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITOOLBOXUTILS;

    // The tool of `toolClass` with a reference added; null when the host
    // has no such tool.
    virtual ITool* QueryTool(ClassID toolClass) const = 0;
    // The toolbox of `managerClass` (kToolManagerBoss) with a reference
    // added; null for any other class.
    virtual IToolManager* QueryToolManager(ClassID managerClass) const = 0;
    // Makes the tool of `toolClass` current through `manager`; kTrue when it
    // is current afterwards. kFalse for a null manager, an unknown tool, or
    // a tool that refuses.
    virtual bool16 SetActiveTool(IToolManager* manager, ClassID toolClass) = 0;
};
