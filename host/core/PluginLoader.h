// Loads plug-in libraries: reads the resource file beside the library, opens
// the library, calls its entry point (GetPlugIn, SetPluginID, SetBundleRef,
// LoadFactories) and registers its records and classes, all or nothing.
// Unloading forgets the registrations and closes the library, which runs the
// plug-in's static destructors.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "IPlugIn.h"
#include "core/ResourceFile.h"

namespace pagehost {

struct LoadedPlugin {
    std::filesystem::path library;
    ResourceFile resources;
    void* handle = nullptr;
    IPlugIn* plugin = nullptr;
};

class PluginLoader {
public:
    PluginLoader() = default;
    ~PluginLoader();
    PluginLoader(const PluginLoader&) = delete;
    PluginLoader& operator=(const PluginLoader&) = delete;

    // Throws HostError naming the file and the fault.
    const LoadedPlugin& Load(const std::filesystem::path& library);
    void UnloadAll();

    const std::vector<std::unique_ptr<LoadedPlugin>>& Plugins() const { return fPlugins; }

    // NAME.rsrc.json beside libNAME.so (or NAME.so).
    static std::filesystem::path ResourcePathFor(const std::filesystem::path& library);

private:
    std::vector<std::unique_ptr<LoadedPlugin>> fPlugins;
};

}  // namespace pagehost
