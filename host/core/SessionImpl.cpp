// The session, application and workspace bosses of the running host.
#include <new>

#include "CPMUnknown.h"
#include "HostIDs.h"
#include "ISession.h"
#include "InterfaceFactory.h"
#include "core/Host.h"
#include "core/HostImplementationIDs.h"

namespace {

class HostSession : public CPMUnknown<ISession> {
public:
    explicit HostSession(IPMUnknown* boss) : CPMUnknown<ISession>(boss) {}

    // Null when no host is current or the host has no application boss; otherwise the IApplication
    // that QueryInterface answers, whose reference the caller holds.
    IApplication* QueryApplication() const override {
        auto* host = pagehost::Host::Current();
        IPMUnknown* app = host ? host->ApplicationBoss() : nullptr;
        return app ? static_cast<IApplication*>(app->QueryInterface(IID_IAPPLICATION)) : nullptr;
    }
    IWorkspace* QueryWorkspace() const override {
        auto* host = pagehost::Host::Current();
        if (!host)
            return nullptr;
        auto& db = host->Workspace();
        // The workspace interface is instantiated from the root UID of the host's workspace
        // database, not from this boss.
        return static_cast<IWorkspace*>(db.Instantiate(db.GetRootUID(), IID_IWORKSPACE));
    }
};

// HostApplication and HostWorkspace add nothing to CPMUnknown; they only bind IApplication and
// IWorkspace to their bosses.
class HostApplication : public CPMUnknown<IApplication> {
public:
    explicit HostApplication(IPMUnknown* boss) : CPMUnknown<IApplication>(boss) {}
};

class HostWorkspace : public CPMUnknown<IWorkspace> {
public:
    explicit HostWorkspace(IPMUnknown* boss) : CPMUnknown<IWorkspace>(boss) {}
};

}  // namespace

// Each class is registered under its implementation ID, which is how the object model constructs
// it on a boss.
CREATE_PMINTERFACE(HostSession, kHostSessionImpl)
CREATE_PMINTERFACE(HostApplication, kHostApplicationImpl)
CREATE_PMINTERFACE(HostWorkspace, kHostWorkspaceImpl)

ISession* GetExecutionContextSession() {
    // Unlike the Query methods, this answers the host's session pointer as it stands, without a
    // QueryInterface.
    auto* host = pagehost::Host::Current();
    return host ? host->Session() : nullptr;
}
