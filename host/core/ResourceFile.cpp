#include "core/ResourceFile.h"

#include <fstream>
#include <set>

#include "core/HostError.h"
#include "core/HostIDNames.h"

namespace pagehost {

namespace {

std::set<std::string>& KnownSections() {
    static std::set<std::string> sections = {"format", "plugin", "classes", "addins", "strings"};
    return sections;
}

using json = nlohmann::json;

const json& Member(const json& object, const char* key, const std::string& where) {
    if (!object.is_object() || !object.contains(key)) {
        throw HostError(where + ": missing \"" + key + "\"");
    }
    return object.at(key);
}

std::vector<InterfacePair> ParsePairs(const json& list, const std::string& where) {
    if (!list.is_array())
        throw HostError(where + ": expected a list");
    std::vector<InterfacePair> pairs;
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string at = where + "[" + std::to_string(i) + "]";
        pairs.push_back(InterfacePair{ParseResourceID(Member(list[i], "iid", at), at + ".iid"),
                                      ParseResourceID(Member(list[i], "impl", at), at + ".impl")});
    }
    return pairs;
}

}  // namespace

void RegisterResourceSection(const std::string& name) {
    KnownSections().insert(name);
}

uint32_t ParseResourceID(const json& value, const std::string& where) {
    if (value.is_number_unsigned()) {
        const auto n = value.get<uint64_t>();
        if (n <= 0xFFFFFFFFu)
            return static_cast<uint32_t>(n);
    } else if (value.is_string()) {
        const std::string text = value.get<std::string>();
        const auto& names = HostIDNames();
        if (auto it = names.find(text); it != names.end())
            return it->second;
        if (text.size() > 2 && text.size() <= 10 && text[0] == '0' &&
            (text[1] == 'x' || text[1] == 'X') &&
            text.find_first_not_of("0123456789abcdefABCDEF", 2) == std::string::npos) {
            return static_cast<uint32_t>(std::stoul(text.substr(2), nullptr, 16));
        }
    }
    throw HostError(where + ": expected an ID (a number, \"0x…\" or a host ID name), got " +
                    value.dump());
}

ResourceFile ReadResourceFile(const std::filesystem::path& file) {
    const std::string name = file.string();
    std::ifstream in(file);
    if (!in)
        throw HostError(name + ": cannot open the resource file");
    ResourceFile res;
    try {
        res.raw = json::parse(in);
    } catch (const json::parse_error& e) {
        throw HostError(name + ": not valid JSON (" + e.what() + ")");
    }
    try {
        const json& root = res.raw;
        if (!root.is_object())
            throw HostError("(root): expected an object");
        for (const auto& [key, value] : root.items()) {
            if (!KnownSections().count(key))
                throw HostError(key + ": unknown section");
        }
        const json& format = Member(root, "format", "(root)");
        if (format != "pagehost-resources/1") {
            throw HostError("format: expected \"pagehost-resources/1\"");
        }
        const json& plugin = Member(root, "plugin", "(root)");
        const json& pluginName = Member(plugin, "name", "plugin");
        if (!pluginName.is_string() || pluginName.get<std::string>().empty()) {
            throw HostError("plugin.name: expected a non-empty text");
        }
        res.pluginName = pluginName.get<std::string>();
        res.pluginID = ParseResourceID(Member(plugin, "id", "plugin"), "plugin.id");
        if (root.contains("classes")) {
            const json& classes = root["classes"];
            if (!classes.is_array())
                throw HostError("classes: expected a list");
            for (size_t i = 0; i < classes.size(); ++i) {
                const std::string at = "classes[" + std::to_string(i) + "]";
                ClassDef def;
                def.id = ParseResourceID(Member(classes[i], "id", at), at + ".id");
                const json& className = Member(classes[i], "name", at);
                if (!className.is_string())
                    throw HostError(at + ".name: expected a text");
                def.name = className.get<std::string>();
                def.pairs = ParsePairs(Member(classes[i], "interfaces", at), at + ".interfaces");
                res.classes.push_back(std::move(def));
            }
        }
        if (root.contains("addins")) {
            const json& addins = root["addins"];
            if (!addins.is_array())
                throw HostError("addins: expected a list");
            for (size_t i = 0; i < addins.size(); ++i) {
                const std::string at = "addins[" + std::to_string(i) + "]";
                res.addIns.emplace_back(
                    ParseResourceID(Member(addins[i], "class", at), at + ".class"),
                    ParsePairs(Member(addins[i], "interfaces", at), at + ".interfaces"));
            }
        }
        if (root.contains("strings")) {
            const json& strings = root["strings"];
            if (!strings.is_object())
                throw HostError("strings: expected an object of texts");
            for (const auto& [key, value] : strings.items()) {
                if (!value.is_string())
                    throw HostError("strings." + key + ": expected a text");
                res.strings.emplace_back(key, value.get<std::string>());
            }
        }
    } catch (const HostError& e) {
        throw HostError(name + ": " + e.what());
    }
    return res;
}

}  // namespace pagehost
