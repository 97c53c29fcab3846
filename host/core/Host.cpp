/*
 * Sets up and tears down the one running host that Current() returns. The constructor refuses a
 * second host, takes one XMP toolkit initialisation and registers the host classes; LoadPlugin
 * works only before Start. Start makes the session, application and utils bosses, loads the
 * workspace from workspace.db under the home folder and has every later commit save it.
 * Destruction runs the shutdown hooks newest first, commits pending workspace changes while the
 * store exists, releases the session objects, unloads plug-ins and terminates the toolkit last.
 */
#include "core/Host.h"

#include <exempi/xmp.h>

#include <cstdlib>

#include "core/Diagnostics.h"
#include "core/HostError.h"
#include "core/ObjectModel.h"
#include "core/StringTables.h"

namespace pagehost {

namespace {
Host* gCurrent = nullptr;

// Picks $PAGEHOST_HOME if set and non-empty, else $HOME/.pagehost, else the relative path
// .pagehost.
std::filesystem::path DefaultHome() {
    if (const char* home = std::getenv("PAGEHOST_HOME"); home && *home)
        return home;
    if (const char* user = std::getenv("HOME"); user && *user) {
        return std::filesystem::path(user) / ".pagehost";
    }
    return ".pagehost";
}
}  // namespace

Host::Host(HostOptions options) : fHome(options.home.empty() ? DefaultHome() : options.home) {
    // Checked before xmp_init, so a refused second host takes no toolkit count.
    if (gCurrent)
        throw HostError("a host is already running in this process");
    // The toolkit counts initialisations; the host holds one for its life, so
    // plug-ins may initialise and terminate around their own calls.
    if (!xmp_init())
        throw HostError("cannot initialise the XMP toolkit");
    gCurrent = this;
    ObjectModel::Instance().RegisterHostClasses();
}

Host::~Host() {
    for (auto it = fShutdownHooks.rbegin(); it != fShutdownHooks.rend(); ++it)
        (*it)();
    fShutdownHooks.clear();
    // Must run before ReleaseSessionObjects resets the workspace; the commit hook still reaches
    // the store.
    if (fWorkspace)
        fWorkspace->CommitPending();
    ReleaseSessionObjects();
    fPlugins.UnloadAll();
    StringTables::Instance().Clear();
    gCurrent = nullptr;
    xmp_terminate();
}

Host* Host::Current() {
    return gCurrent;
}

void Host::LoadPlugin(const std::filesystem::path& library) {
    if (fStarted)
        throw HostError(library.string() + ": plug-ins load before the host starts");
    fPlugins.Load(library);
}

void Host::Start() {
    if (fStarted)
        return;
    auto& model = ObjectModel::Instance();
    fSession = model.CreateFreeBoss(kSessionBoss);
    fApplication = model.CreateFreeBoss(kApplicationBoss);
    fUtils = model.CreateFreeBoss(kUtilsBoss);
    fWorkspace = std::make_unique<DataBase>("workspace");
    fWorkspace->SetRootUID(fWorkspace->NewObject(kWorkspaceBoss));
    // This overload does not throw; a folder that already exists is no failure.
    std::error_code ec;
    std::filesystem::create_directories(fHome, ec);
    fStore = std::make_unique<WorkspaceStore>(fHome / "workspace.db");
    fStore->Load(*fWorkspace);
    // The commit hook is installed after loading, so reading the file never writes it back.
    fWorkspace->SetModified(false);
    fWorkspace->SetCommitHook([this](const std::set<UID>&) { fStore->Save(*fWorkspace); });
    fServices.Rebuild();
    fStarted = true;
}

ISession* Host::Session() const {
    if (!fSession)
        return nullptr;
    // The session boss outlives every caller; no reference is handed out.
    IPMUnknown* face = fSession->QueryInterface(IID_ISESSION);
    // The reference is dropped at once; fSession's own reference keeps the interface alive.
    if (face)
        face->Release();
    return static_cast<ISession*>(face);
}

void Host::ReleaseSessionObjects() {
    fWorkspace.reset();
    // Released in reverse of the order Start created them.
    for (IPMUnknown** boss : {&fUtils, &fApplication, &fSession}) {
        if (*boss)
            (*boss)->Release();
        *boss = nullptr;
    }
}

}  // namespace pagehost
