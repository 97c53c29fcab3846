// Host: the running stand-in host. It owns, in order of construction, the
// XMP toolkit's initialisation, the object model's host classes, the loaded
// plug-ins, the session with its application and workspace, and the service
// registry. One Host exists at a time; GetExecutionContextSession answers its
// session. Destruction undoes it all in reverse: the plug-ins' objects go
// before their libraries close, and the toolkit is terminated last.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "ISession.h"
#include "core/DataBase.h"
#include "core/PluginLoader.h"
#include "core/ServiceRegistry.h"
#include "core/WorkspaceStore.h"

namespace pagehost {

struct HostOptions {
    // Home folder; empty means $PAGEHOST_HOME, else ~/.pagehost.
    std::filesystem::path home;
};

class Host {
public:
    explicit Host(HostOptions options = {});
    ~Host();
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    static Host* Current();

    // Loads a plug-in (before Start). Throws HostError.
    void LoadPlugin(const std::filesystem::path& library);
    // Opens the workspace (reading workspace.db) and asks the service
    // providers for their services.
    void Start();
    bool Started() const { return fStarted; }

    const std::filesystem::path& Home() const { return fHome; }
    ISession* Session() const;
    IPMUnknown* ApplicationBoss() const { return fApplication; }
    IPMUnknown* UtilsBoss() const { return fUtils; }
    DataBase& Workspace() { return *fWorkspace; }
    WorkspaceStore& Store() { return *fStore; }
    ServiceRegistry& Services() { return fServices; }
    const PluginLoader& Plugins() const { return fPlugins; }

    // Called (newest first) when the host shuts down, before the plug-ins'
    // libraries close: rooms that hold plug-in objects release them here.
    void AddShutdownHook(std::function<void()> hook) { fShutdownHooks.push_back(std::move(hook)); }

private:
    void ReleaseSessionObjects();

    std::filesystem::path fHome;
    bool fStarted = false;
    PluginLoader fPlugins;
    std::unique_ptr<DataBase> fWorkspace;
    std::unique_ptr<WorkspaceStore> fStore;
    IPMUnknown* fSession = nullptr;
    IPMUnknown* fApplication = nullptr;
    IPMUnknown* fUtils = nullptr;
    ServiceRegistry fServices;
    std::vector<std::function<void()>> fShutdownHooks;
};

}  // namespace pagehost
