// The session of the running host, its application and its workspace.
#pragma once

#include "HostIDs.h"
#include "IPMUnknown.h"

class IApplication;
class IWorkspace;

class ISession : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ISESSION;
    // Both answer with a reference added, or null.
    virtual IApplication* QueryApplication() const = 0;
    virtual IWorkspace* QueryWorkspace() const = 0;
};

// The application boss; its user-interface managers are queried from it.
class IApplication : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IAPPLICATION;
    virtual PMIID GetApplicationMarker() const { return IID_IAPPLICATION; }
};

// The session workspace: root of the workspace database; plug-ins add their
// persistent preferences to it.
class IWorkspace : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IWORKSPACE;
    virtual PMIID GetWorkspaceMarker() const { return IID_IWORKSPACE; }
};

// The session of the current execution context (not reference counted).
PAGEHOST_EXPORT ISession* GetExecutionContextSession();
