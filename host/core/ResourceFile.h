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
#include <string_view>
#include <vector>

#include "IDType.h"
#include "core/CheckedJson.h"
#include "core/ObjectModel.h"

namespace pagehost {

struct ResourceFile {
    std::string pluginName;
    PluginID pluginID;
    std::vector<ClassDef> classes;
    std::vector<std::pair<ClassID, std::vector<InterfacePair>>> addIns;
    std::vector<std::pair<std::string, std::string>> strings;
    Json raw;  // the whole file, for the sections other rooms read
};

constexpr const char* kResourceFormat = "pagehost-resources/1";

// Reads and checks a resource file; throws HostError "FILE: PATH: fault" for
// the first fault. Sections no room registered, fields a part does not
// know, a field given twice and values of the wrong type are faults.
ResourceFile ReadResourceFile(const std::filesystem::path& file);
// The same for the file's text; throws JsonError.
ResourceFile ParseResourceFile(std::string_view text);

// Parses one ID: a number, "0x…", or a host ID's name. Throws JsonError at
// `path`.
uint32_t ParseResourceID(const Json& value, const std::string& path);
// The ID in the field `key` of `object` (at `path`), which must be there.
uint32_t RequireResourceID(const Json& object, const char* key, const std::string& path);

// Sections beyond the object model that some room of the host reads. A
// section whose `entries` are given is an array of objects of that shape,
// whose unknown fields parsing refuses (CheckedJson.h); without, parsing
// leaves its value to the room that reads it.
void RegisterResourceSection(const std::string& name, const JsonShape* entries = nullptr);

}  // namespace pagehost
