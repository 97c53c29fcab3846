/*
 * Parses and checks a plug-in's resource file into a ResourceFile. The JSON is first checked
 * against a shape built from the known sections, which other parts of the host extend through
 * RegisterResourceSection. Then the plugin, classes, addins and strings sections are read field by
 * field, with each ID given as a number, a "0x" hex text or a host ID name. ReadResourceFile turns
 * file and JSON faults into a HostError that names the file. It also keeps the whole parsed JSON
 * in raw for the sections read elsewhere.
 */
#include "core/ResourceFile.h"

#include <map>

#include "core/HostError.h"
#include "core/HostIDNames.h"
#include "core/QuotedText.h"
#include "core/RegularFile.h"

namespace pagehost {

namespace {

// Shapes nest by pointer, and classes and add-ins share the iid/impl pair shape for their
// interfaces arrays.
const JsonShape kPairShape{{JsonShape::Plain("iid"), JsonShape::Plain("impl")}};
const JsonShape kClassShape{{JsonShape::Plain("id"), JsonShape::Plain("name"),
                             JsonShape::ArrayOf("interfaces", &kPairShape)}};
const JsonShape kAddInShape{
    {JsonShape::Plain("class"), JsonShape::ArrayOf("interfaces", &kPairShape)}};
const JsonShape kPluginShape{{JsonShape::Plain("name"), JsonShape::Plain("id")}};

// Each section with the field parsing checks it as, named as its key; a
// registered section's field names the key itself, which the map keeps.
std::map<std::string, JsonShape::Field>& KnownSections() {
    // A function-local static is built on first use, so registrations made during other files'
    // static initialisation find the map ready.
    static std::map<std::string, JsonShape::Field> sections = {
        {"format", JsonShape::Plain("format")},
        {"plugin", JsonShape::ObjectOf("plugin", &kPluginShape)},
        {"classes", JsonShape::ArrayOf("classes", &kClassShape)},
        {"addins", JsonShape::ArrayOf("addins", &kAddInShape)},
        // Any key names a string.
        {"strings", JsonShape::Plain("strings")},
    };
    return sections;
}

// The shape of a resource file with the sections registered so far.
JsonShape ResourceShape() {
    // The shape is rebuilt on each parse, so sections registered after an earlier parse take part.
    JsonShape shape;
    for (const auto& section : KnownSections())
        shape.fields.push_back(section.second);
    return shape;
}

std::vector<InterfacePair> ParsePairs(const Json& list, const std::string& path) {
    std::vector<InterfacePair> pairs;
    ForEachElement(list, path, [&](const Json& element, const std::string& at) {
        const Json& pair = ExpectObject(element, at, {"iid", "impl"});
        pairs.push_back(
            InterfacePair{RequireResourceID(pair, "iid", at), RequireResourceID(pair, "impl", at)});
    });
    return pairs;
}

}  // namespace

void RegisterResourceSection(const std::string& name, const JsonShape* entries) {
    auto& sections = KnownSections();
    // Emplacing first gives the name a lasting key in the map before the field is built from it. A
    // name registered again keeps its key and has its field replaced.
    const auto it = sections.emplace(name, JsonShape::Plain("")).first;
    it->second = entries ? JsonShape::ArrayOf(it->first, entries) : JsonShape::Plain(it->first);
}

uint32_t ParseResourceID(const Json& value, const std::string& path) {
    // Only an unsigned number that fits in 32 bits is accepted. A negative or fractional number,
    // or one above 0xFFFFFFFF, falls through to the fault.
    if (value.is_number_unsigned()) {
        const auto n = value.get<uint64_t>();
        if (n <= 0xFFFFFFFFu)
            return static_cast<uint32_t>(n);
    } else if (value.is_string()) {
        const std::string text = value.get<std::string>();
        const auto& names = HostIDNames();
        // Host ID names are tried before hex, so a text that is a known name is taken as that
        // name.
        if (auto it = names.find(text); it != names.end())
            return it->second;
        // Requires "0x" and then one to eight hex digits, so stoul cannot pass 32 bits. "0x193000"
        // gives 0x193000, while "0x" alone and "0x123456789" are refused.
        if (text.size() > 2 && text.size() <= 10 && text[0] == '0' &&
            (text[1] == 'x' || text[1] == 'X') &&
            text.find_first_not_of("0123456789abcdefABCDEF", 2) == std::string::npos) {
            return static_cast<uint32_t>(std::stoul(text.substr(2), nullptr, 16));
        }
    }
    // FailAt throws, so nothing is returned on this path. The value is dumped on one line with
    // ill-formed UTF-8 replaced, then cut short by QuotedPiece.
    FailAt(path, "expected an ID (a number, \"0x…\" or a host ID name), got " +
                     QuotedPiece(value.dump(-1, ' ', false, Json::error_handler_t::replace)));
}

uint32_t RequireResourceID(const Json& object, const char* key, const std::string& path) {
    return ParseResourceID(RequireField(object, path, key), JsonField(path, key));
}

ResourceFile ParseResourceFile(std::string_view text) {
    ResourceFile res;
    const JsonShape shape = ResourceShape();
    // This is where unknown fields of known sections are refused, together with keys given twice.
    res.raw = ParseCheckedJson(text, &shape);
    // A top-level key is refused unless it names a known section.
    const Json& root = ExpectObjectOf(
        res.raw, "", [](const std::string& key) { return KnownSections().count(key) != 0; });
    ExpectFormat(root, kResourceFormat);
    // The plugin section is required; classes, addins and strings may be left out.
    const Json& plugin = ExpectObject(RequireField(root, "", "plugin"), "plugin", {"name", "id"});
    res.pluginName = ExpectNonEmptyString(RequireField(plugin, "plugin", "name"), "plugin.name");
    res.pluginID = ParseResourceID(RequireField(plugin, "plugin", "id"), "plugin.id");
    if (const Json* classes = FindField(root, "classes")) {
        // `at` is the element's path, and it names the faulty element in each message raised
        // inside.
        ForEachElement(*classes, "classes", [&](const Json& element, const std::string& at) {
            const Json& entry = ExpectObject(element, at, {"id", "name", "interfaces"});
            ClassDef def;
            def.id = RequireResourceID(entry, "id", at);
            def.name = ExpectString(RequireField(entry, at, "name"), JsonField(at, "name"));
            def.pairs =
                ParsePairs(RequireField(entry, at, "interfaces"), JsonField(at, "interfaces"));
            res.classes.push_back(std::move(def));
        });
    }
    if (const Json* addins = FindField(root, "addins")) {
        ForEachElement(*addins, "addins", [&](const Json& element, const std::string& at) {
            const Json& entry = ExpectObject(element, at, {"class", "interfaces"});
            res.addIns.emplace_back(
                RequireResourceID(entry, "class", at),
                ParsePairs(RequireField(entry, at, "interfaces"), JsonField(at, "interfaces")));
        });
    }
    if (const Json* strings = FindField(root, "strings")) {
        // Any key names a string; the parser has refused a key given twice.
        ExpectObjectOf(*strings, "strings", [](const std::string&) { return true; });
        for (const auto& entry : strings->items()) {
            res.strings.emplace_back(
                entry.key(), ExpectString(entry.value(), JsonField("strings", entry.key())));
        }
    }
    return res;
}

ResourceFile ReadResourceFile(const std::filesystem::path& file) {
    const std::string name = file.string();
    std::string text;
    try {
        // No size limit is passed, so a resource file of any length is read whole.
        text = ReadRegularFile(file);
    } catch (const FileReadError& e) {
        // A name that stands for something else is told as what it is.
        if (e.What() == FileReadError::Fault::kNoRegularFile)
            throw HostError(name + ": " + e.Why());
        // Apart from the not-a-regular-file case, the cause text is dropped and the message only
        // says whether opening or reading failed.
        throw HostError(name + (e.What() == FileReadError::Fault::kReading
                                    ? ": cannot read the resource file"
                                    : ": cannot open the resource file"));
    }
    try {
        return ParseResourceFile(text);
    } catch (const JsonError& e) {
        // JsonError's text already carries the JSON path, so only the file name is added.
        throw HostError(name + ": " + e.what());
    }
}

}  // namespace pagehost
