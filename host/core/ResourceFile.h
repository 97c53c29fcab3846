// A plug-in's resource file: JSON beside the library (libNAME.so ->
// NAME.rsrc.json), format "pagehost-resources/1":
//
//   { "format": "pagehost-resources/1",
//     "plugin":  { "name": "Pagelume6", "id": "0x193000" },
//     "classes": [ { "id": "0x193006", "name": "kFooBoss",
//                    "interfaces": [ { "iid": "IID_IK2SERVICEPROVIDER", "impl": "0x193006" } ] } ],
//     "addins":  [ { "class": "kWorkspaceBoss", "interfaces": [ … ] } ],
//     "strings": { "key": "text", … },
//     … sections read by other rooms of the host (actions, menus, views) }
//
// IDs are numbers, "0x…" texts, or names of the host's own IDs.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "IDType.h"
#include "core/ObjectModel.h"

namespace pagehost {

struct ResourceFile {
    std::string pluginName;
    PluginID pluginID;
    std::vector<ClassDef> classes;
    std::vector<std::pair<ClassID, std::vector<InterfacePair>>> addIns;
    std::vector<std::pair<std::string, std::string>> strings;
    nlohmann::json raw;  // the whole file, for the sections other rooms read
};

// Reads and checks a resource file; throws HostError naming the file and the
// JSON path of the first fault.
ResourceFile ReadResourceFile(const std::filesystem::path& file);

// Parses one ID: a number, "0x…", or a host ID's name. Throws HostError
// with `where` in the message.
uint32_t ParseResourceID(const nlohmann::json& value, const std::string& where);

// Sections beyond the object model that some room of the host reads.
void RegisterResourceSection(const std::string& name);

}  // namespace pagehost
