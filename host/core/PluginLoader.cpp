/*
 * Loads plug-in libraries into the session's object model and string tables, and unloads them all
 * last to first. Load refuses paths that are not ELF files, reads the resource file beside the
 * library and refuses a plug-in ID that is already loaded, all before the library is opened. It
 * then opens the library, calls GetPlugIn and gathers the factories the plug-in registers into a
 * staging area, which the object model checks before committing it. A fault found before Commit
 * leaves the model unchanged, and LibraryCloser closes the library. Each plug-in that loads is
 * kept in fPlugins in load order.
 */
#include "core/PluginLoader.h"

#include <dlfcn.h>

#include <cerrno>
#include <cstring>
#include <fstream>

#include "InterfaceFactory.h"
#include "PMString.h"
#include "core/HostError.h"
#include "core/ObjectModel.h"
#include "core/StringTables.h"

namespace pagehost {

namespace {

// Adds each factory record the plug-in hands over to the staging area rather than to the object
// model, tagged with the plug-in ID already staged. It drops null records and ignores the PluginID
// argument.
class StagingRegistrar final : public IFactoryRegistrar {
public:
    explicit StagingRegistrar(ObjectModel::Staging& staging) : fStaging(staging) {}
    void RegisterInterfaceFactory(const InterfaceFactory* record, PluginID) override {
        if (record)
            fStaging.implementations.push_back(ImplementationEntry{record, fStaging.plugin});
    }

private:
    ObjectModel::Staging& fStaging;
};

// Closes the dlopen handle when it goes out of scope, unless the handle was taken out by setting
// it to null. Each throw in Load after dlopen therefore releases the library.
struct LibraryCloser {
    void* handle;
    ~LibraryCloser() {
        if (handle)
            ::dlclose(handle);
    }
};

constexpr char kResourceSuffix[] = ".rsrc.json";

bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Refuses what cannot be a plug-in library before anything of it is read, so
// that a user who names the wrong file hears what --plugin expects rather
// than a loader's complaint about the file's bytes.
void CheckIsLibrary(const std::filesystem::path& library) {
    const std::string name = library.string();
    std::error_code ec;
    const auto status = std::filesystem::status(library, ec);
    if (std::filesystem::is_directory(status)) {
        throw HostError(name + ": a folder, not a plug-in library (--plugin takes a file such as " +
                        (library / "libPagelume6.so").string() + ")");
    }
    if (!std::filesystem::is_regular_file(status))
        throw HostError(name + ": no such plug-in library");
    // For "/p/Foo.rsrc.json" the stem is "Foo", so the hint names "/p/libFoo.so".
    if (EndsWith(name, kResourceSuffix)) {
        const std::string stem = library.filename().string();
        const std::string plugin = stem.substr(0, stem.size() - std::strlen(kResourceSuffix));
        throw HostError(name + ": a plug-in's resource file, not its library (--plugin takes " +
                        (library.parent_path() / ("lib" + plugin + ".so")).string() + ")");
    }
    std::ifstream in(library, std::ios::binary);
    char magic[4] = {};
    if (!in)
        throw HostError(name + ": cannot read the plug-in library (" + std::strerror(errno) + ")");
    // A file shorter than four bytes fails the read and gets the same message as one with the
    // wrong magic.
    if (!in.read(magic, sizeof magic) || std::memcmp(magic,
                                                     "\x7f"
                                                     "ELF",
                                                     sizeof magic) != 0) {
        throw HostError(name +
                        ": not a plug-in library (--plugin takes a shared library such as "
                        "libPagelume6.so)");
    }
}

}  // namespace

// Only a leading "lib" is stripped from the stem, so "/p/libFoo.so" and "/p/Foo.so" both map to
// "/p/Foo.rsrc.json".
std::filesystem::path PluginLoader::ResourcePathFor(const std::filesystem::path& library) {
    std::string stem = library.stem().string();
    if (stem.rfind("lib", 0) == 0)
        stem = stem.substr(3);
    return library.parent_path() / (stem + ".rsrc.json");
}

PluginLoader::~PluginLoader() {
    UnloadAll();
}

const LoadedPlugin& PluginLoader::Load(const std::filesystem::path& library) {
    const std::string name = library.string();
    CheckIsLibrary(library);
    auto loaded = std::make_unique<LoadedPlugin>();
    loaded->library = library;
    // The resource file is read and checked before dlopen, so a bad resource file or a duplicate
    // ID never runs any of the library's code.
    loaded->resources = ReadResourceFile(ResourcePathFor(library));
    for (const auto& other : fPlugins) {
        if (other->resources.pluginID == loaded->resources.pluginID) {
            throw HostError(name + ": plug-in ID " + HexID(loaded->resources.pluginID.Get()) +
                            " is already loaded from " + other->library.string());
        }
    }

    LibraryCloser closer{
        ::dlopen(std::filesystem::absolute(library).c_str(), RTLD_NOW | RTLD_LOCAL)};
    if (!closer.handle) {
        const char* why = ::dlerror();
        throw HostError(name + ": cannot load the library (" + (why ? why : "unknown error") + ")");
    }
    auto getPlugIn = reinterpret_cast<GetPlugInFunc>(::dlsym(closer.handle, "GetPlugIn"));
    if (!getPlugIn)
        throw HostError(name + ": the library has no GetPlugIn entry point");
    IPlugIn* plugin = getPlugIn();
    if (!plugin)
        throw HostError(name + ": GetPlugIn answered no plug-in");

    ObjectModel::Staging staging;
    staging.plugin = loaded->resources.pluginID;
    // The plug-in is given its ID and handle before LoadFactories, which reports each factory
    // through the registrar.
    plugin->SetPluginID(staging.plugin);
    plugin->SetBundleRef(closer.handle);
    StagingRegistrar registrar(staging);
    if (!plugin->LoadFactories(&registrar))
        throw HostError(name + ": LoadFactories failed");
    // Classes and add-ins come from the resource file; the library supplies only the factory
    // records.
    staging.classes = loaded->resources.classes;
    staging.addIns = loaded->resources.addIns;

    auto& model = ObjectModel::Instance();
    // A non-empty answer from Check is the fault text. Nothing has been committed at this point,
    // so throwing leaves the model as it was.
    if (const std::string fault = model.Check(staging); !fault.empty()) {
        throw HostError(name + ": " + fault);
    }
    model.Commit(std::move(staging));
    for (const auto& [key, text] : loaded->resources.strings) {
        StringTables::Instance().Add(PMString(key.c_str()).Units(), PMString(text.c_str()).Units());
    }
    // The handle moves into the LoadedPlugin; nulling the closer's copy keeps its destructor from
    // closing the library.
    loaded->handle = std::exchange(closer.handle, nullptr);
    loaded->plugin = plugin;
    fPlugins.push_back(std::move(loaded));
    return *fPlugins.back();
}

// Each plug-in's registrations are removed from the model before its library is closed, so the
// model drops its entries before that code is unmapped. Going last to first undoes the loads in
// reverse order.
void PluginLoader::UnloadAll() {
    while (!fPlugins.empty()) {
        auto& last = fPlugins.back();
        ObjectModel::Instance().RemovePlugin(last->resources.pluginID);
        if (last->handle)
            ::dlclose(last->handle);
        fPlugins.pop_back();
    }
}

}  // namespace pagehost
