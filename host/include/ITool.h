// ITool: a tool of the toolbox (the selection tool, the text tool, ...), a
// boss of its own class. The tool utility hands tools out and makes one
// current.
#pragma once

#include "HostIDs.h"
#include "IPMUnknown.h"

class ITool : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITOOL;

    // The tool's class (kIBeamToolBoss for the text tool).
    virtual ClassID GetToolClass() const = 0;
    // Whether the tool is the session's current tool.
    virtual bool16 IsCurrentTool() const = 0;
};

// IToolManager: the session's toolbox (kToolManagerBoss): which tool is
// current. Tools are made current through the tool utility.
class IToolManager : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITOOLMANAGER;

    virtual ClassID GetCurrentToolClass() const = 0;
};
