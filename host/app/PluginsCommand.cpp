// `pagehost plugins`: what the loaded plug-ins registered.
#include <cstdio>

#include "app/AppCommand.h"
#include "app/NoPlugin.h"
#include "core/Host.h"
#include "core/ObjectModel.h"

namespace pagehost::app {
namespace {

// Each plug-in prints its name, ID and library, then the implementations it owns and the classes
// it defines or adds interfaces to, scanning the whole object model once per plug-in.
int ListPlugins(Host& host) {
    if (NoPluginLoaded(host, "there is nothing to list", "plugins"))
        return kExitOK;
    const auto& model = ObjectModel::Instance();
    for (const auto& plugin : host.Plugins().Plugins()) {
        const PluginID id = plugin->resources.pluginID;
        std::printf("plug-in %s %s (%s)\n", plugin->resources.pluginName.c_str(),
                    HexID(id.Get()).c_str(), plugin->library.string().c_str());
        // All implementations are filtered by owner; a factory that reports IsPersistent is
        // marked.
        for (const auto& [implID, entry] : model.Implementations()) {
            if (entry.owner != id)
                continue;
            std::printf("  implementation %s%s\n", HexID(implID.Get()).c_str(),
                        entry.factory->IsPersistent() ? " (persistent)" : "");
        }
        for (const auto& [classID, def] : model.Classes()) {
            bool mine = def.owner == id;
            // Pairs whose implementation this plug-in owns, even inside a class another plug-in
            // owns.
            std::vector<const InterfacePair*> added;
            for (const auto& pair : def.pairs) {
                const auto* impl = model.FindImplementation(pair.impl);
                if (impl && impl->owner == id)
                    added.push_back(&pair);
            }
            // A class appears when the plug-in owns it or adds at least one pair to it.
            if (!mine && added.empty())
                continue;
            std::printf("  %s %s %s\n", mine ? "class" : "add-in to", HexID(classID.Get()).c_str(),
                        def.name.c_str());
            for (const auto& pair : def.pairs) {
                // An owned class shows every pair; an add-in shows only this plug-in's own,
                // matched by address against `added`.
                if (!mine && std::find(added.begin(), added.end(), &pair) == added.end())
                    continue;
                std::printf("    interface %s -> implementation %s\n",
                            HexID(pair.iid.Get()).c_str(), HexID(pair.impl.Get()).c_str());
            }
        }
    }
    return kExitOK;
}

// The command takes no arguments, so its setup adds none and answers ListPlugins itself.
const AppCommand gPlugins("plugins", "List the loaded plug-ins, their implementations and classes",
                          [](CLI::App&) -> CommandRun { return ListPlugins; });

}  // namespace
}  // namespace pagehost::app
