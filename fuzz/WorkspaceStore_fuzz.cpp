// The workspace file on any bytes: loading it, saving, loading that and
// saving again writes the same file twice. What one save writes is what the
// next load reads, so a damaged file settles after one round. The plug-in's
// preferences are the persistent implementation on the workspace boss;
// entries of any other implementation are kept as they are.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>

#include <unistd.h>

#include "HostIDs.h"
#include "InterfaceFactory.h"
#include "core/DataBase.h"
#include "core/Diagnostics.h"
#include "core/ObjectModel.h"
#include "core/WorkspaceStore.h"
#include "shell/QEX5PRVID.h"
#include "testing/TestHost.h"

const InterfaceFactory* GetkQEX5PRVPreferencesImpl_InterfaceFactory();

namespace {

namespace fs = std::filesystem;

[[noreturn]] void Fail(const std::string& what) {
    std::fprintf(stderr, "WorkspaceStore: %s\n", what.c_str());
    std::abort();
}

// A folder for the files, removed at the end: in memory where the system
// has /dev/shm, since every save syncs the file to its disk.
class Folder {
public:
    Folder() {
        std::error_code ec;
        const fs::path shm = "/dev/shm";
        const fs::path parent = fs::is_directory(shm, ec) && ::access(shm.c_str(), W_OK) == 0
                                    ? shm
                                    : fs::temp_directory_path();
        std::string pattern = (parent / "pagelume-fuzz-XXXXXX").string();
        if (!::mkdtemp(&pattern[0]))
            throw std::runtime_error("cannot make a folder in " + parent.string());
        fPath = pattern;
    }
    ~Folder() {
        std::error_code ec;
        fs::remove_all(fPath, ec);
    }
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;
    const fs::path& Path() const { return fPath; }

private:
    fs::path fPath;
};

// A host whose workspace boss carries the plug-in's preferences, registered
// from the plug-in's objects as the host registers a loaded plug-in's.
struct Setup {
    Setup() : test({}, folder.Path() / "home", /*start=*/false) {
        auto& model = pagehost::ObjectModel::Instance();
        pagehost::ObjectModel::Staging staging;
        staging.plugin = kQEX5PRVPluginID;
        staging.implementations.push_back(
            {GetkQEX5PRVPreferencesImpl_InterfaceFactory(), kQEX5PRVPluginID});
        staging.addIns.push_back(
            {kWorkspaceBoss, {{IID_IQEX5PRVPREFERENCES, kQEX5PRVPreferencesImpl}}});
        if (const std::string fault = model.Check(staging); !fault.empty())
            throw std::runtime_error("cannot register the preferences: " + fault);
        model.Commit(std::move(staging));
        test.host().Start();
        file = folder.Path() / "workspace.db";
    }

    Folder folder;
    pagehost::testing::TestHost test;
    fs::path file;
};

// Made on first use, after the host's own singletons, so it goes before them.
Setup& TheSetup() {
    static Setup setup;
    return setup;
}

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Loads the file into a fresh workspace and saves it again; the bytes saved.
std::string Round() {
    pagehost::DataBase workspace("workspace");
    workspace.SetRootUID(workspace.NewObject(kWorkspaceBoss));
    pagehost::WorkspaceStore store(TheSetup().file);
    store.Load(workspace);
    store.Save(workspace);
    return ReadAll(TheSetup().file);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fs::path& file = TheSetup().file;
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        if (!out)
            Fail("cannot write " + file.string());
    }
    const std::string once = Round();
    const std::string twice = Round();
    if (once != twice)
        Fail("a saved workspace loads and saves as other bytes");
    // Reports of damaged files would pile up over the run.
    pagehost::Diagnostics::Instance().Clear();
    return 0;
}
