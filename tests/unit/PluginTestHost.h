// The running host that the plug-in's tests share: the plug-in's records
// registered in process from the static library the test links, as much of
// the plug-in as a test asks for, plus any stand-in plug-ins the test brings
// (a test export provider, a responder that watches a flag, ...).
//
// The plug-in comes in one of three sizes:
//   - none: a bare host, for steps that reach no plug-in object;
//   - the preferences alone, added to the session workspace;
//   - the shell, the way the host loads the plug-in: its records, the
//     classes, add-ins and strings of the deliverable's configured resource
//     file, and that file's menus and dialog view (the responder only when
//     asked for, so that saves build the description only then).
//
// The plug-in's process-wide settings and the recorded alerts are the same
// before and after each host.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "HostIDs.h"
#include "IDocument.h"
#include "InterfaceFactory.h"
#include "InterfacePtr.h"
#include "core/DataBase.h"
#include "core/ObjectModel.h"
#include "core/PluginLoader.h"
#include "core/ResourceFile.h"
#include "core/StringTables.h"
#include "document/DocumentService.h"
#include "document/OpenDocument.h"
#include "export/CreatePagesPreview.h"
#include "export/IQEX5PRVPreferences.h"
#include "export/QEX5PRVPreferencesAccess.h"
#include "export/_SnpRunnerExportDocAsPDF.h"
#include "shell/QEX5PRVActionComponent.h"
#include "shell/QEX5PRVFactoryList.h"
#include "shell/QEX5PRVID.h"
#include "support/StandInRecord.h"
#include "testing/DocumentBuilder.h"
#include "testing/TestHost.h"
#include "ui/AlertRecorder.h"
#include "ui/UiResources.h"

namespace pagelume_test {

namespace fs = std::filesystem;

using pagelume::test::StandInRecord;

// Registers `staging` with the object model; `what` names it when the model
// refuses.
inline void CommitStaging(pagehost::ObjectModel::Staging staging, const std::string& what) {
    auto& model = pagehost::ObjectModel::Instance();
    if (const std::string fault = model.Check(staging); !fault.empty())
        throw std::runtime_error("cannot register " + what + ": " + fault);
    model.Commit(std::move(staging));
}

// ---- The plug-in's settings ----------------------------------------------

// Keeps the plug-in's process-wide settings and the save-without-preview
// flag for the life of the object, then puts them back.
class ScopedPluginSettings {
public:
    ScopedPluginSettings()
        : fResolution(CreatePagesPreview::desiredRes_m),
          fSaveXML(CreatePagesPreview::doSaveXML_m),
#if PAGELUME_WITH_PDF
          fPdfResolution(_SnpRunnerExportDocAsPDF::desiredRes_m),
          fGeneratePdf(_SnpRunnerExportDocAsPDF::generateAsPdf_m),
#endif
          fWithoutPreview(QEX5PRVActionComponent::m_save_wo_preview) {
    }
    ~ScopedPluginSettings() {
        CreatePagesPreview::desiredRes_m = fResolution;
        CreatePagesPreview::doSaveXML_m = fSaveXML;
#if PAGELUME_WITH_PDF
        _SnpRunnerExportDocAsPDF::desiredRes_m = fPdfResolution;
        _SnpRunnerExportDocAsPDF::generateAsPdf_m = fGeneratePdf;
#endif
        QEX5PRVActionComponent::m_save_wo_preview = fWithoutPreview;
    }
    ScopedPluginSettings(const ScopedPluginSettings&) = delete;
    ScopedPluginSettings& operator=(const ScopedPluginSettings&) = delete;

private:
    double fResolution;
    bool16 fSaveXML;
#if PAGELUME_WITH_PDF
    double fPdfResolution;
    bool16 fGeneratePdf;
#endif
    bool fWithoutPreview;
};

// ---- The host --------------------------------------------------------------

enum class PluginParts { kNone, kPreferences, kShell, kShellWithResponder };

struct PluginHostSetup {
    // Not explicit: a setup is written as its parts and home, "{kShell, dir}".
    PluginHostSetup(PluginParts what = PluginParts::kShell, fs::path where = {})
        : parts(what), home(std::move(where)) {}

    PluginParts parts;
    fs::path home;  // empty makes a fresh temporary home
    // Further test plug-ins, registered before the host starts and removed
    // after it ends.
    std::vector<pagehost::ObjectModel::Staging> standIns;
};

class PluginTestHost {
public:
    explicit PluginTestHost(PluginHostSetup setup = {})
        : fTest({}, std::move(setup.home), /*start=*/false), fHome(fTest.Home()) {
        pagehost::ResourceFile resources{};
        switch (setup.parts) {
            case PluginParts::kNone:
                break;
            case PluginParts::kPreferences:
                RegisterPreferences();
                break;
            case PluginParts::kShell:
            case PluginParts::kShellWithResponder:
                resources = pagehost::ReadResourceFile(ResourceFile());
                RegisterShell(resources, setup.parts == PluginParts::kShellWithResponder);
                break;
        }
        for (auto& standIn : setup.standIns) {
            fStandIns.push_back(standIn.plugin);
            CommitStaging(std::move(standIn), "a stand-in plug-in");
        }
        fTest.host().Start();
        pagehost::AlertRecorder::Instance().Clear();
        if (!resources.raw.is_null()) {
            pagehost::UiResources::Of(fTest.host())
                .Add(ResourceFile().string(), kQEX5PRVPluginID, resources.raw);
            fStrings = resources.raw.at("strings");
        }
    }
    ~PluginTestHost() {
        Shutdown();
        pagehost::AlertRecorder::Instance().Clear();
    }
    PluginTestHost(const PluginTestHost&) = delete;
    PluginTestHost& operator=(const PluginTestHost&) = delete;

    // The deliverable's resource file as the build configured it.
    static fs::path ResourceFile() {
        return pagehost::PluginLoader::ResourcePathFor(fs::path(PAGELUME_PLUGIN_DIR) /
                                                       ("lib" PAGELUME_DELIVERABLE ".so"));
    }

    pagehost::Host& host() { return fTest.host(); }
    const fs::path& Home() const { return fHome; }
    pagehost::DataBase& Workspace() { return fTest.host().Workspace(); }
    fs::path WorkspaceFile() const { return Home() / "workspace.db"; }

    // Ends this host session (writing what is pending) and forgets the
    // registrations, so that another session can start.
    void Shutdown() {
        fTest.Shutdown();
        pagehost::ObjectModel::Instance().RemovePlugin(kQEX5PRVPluginID);
        for (PluginID plugin : fStandIns)
            pagehost::ObjectModel::Instance().RemovePlugin(plugin);
    }

    // The text the shell's string table holds under `key`.
    std::string StringOf(const std::string& key) const {
        return fStrings.contains(key) ? fStrings[key].get<std::string>() : std::string();
    }

    // The plug-in's action component, as the host makes it.
    InterfacePtr<IActionComponent> Component() {
        InterfacePtr<IPMUnknown> boss(
            pagehost::ObjectModel::Instance().CreateFreeBoss(kQEX5PRVPluginID.Get()));
        return InterfacePtr<IActionComponent>(boss, UseDefaultIID());
    }

    // The preferences of the session workspace, found the way the plug-in
    // finds them.
    InterfacePtr<IQEX5PRVPreferences> Preferences() {
        return InterfacePtr<IQEX5PRVPreferences>(query_workspace_preferences());
    }

    // Copies the fixture `name` (its JSON and the files beside it) into a
    // folder of the home and opens it in front.
    pagehost::OpenDocument& OpenFixture(const std::string& name = "every_kind") {
        const fs::path folder = Home() / "docs";
        fs::create_directories(folder);
        for (const auto& entry : fs::directory_iterator(PAGELUME_FIXTURES)) {
            if (entry.path().filename().string().rfind(name, 0) == 0) {
                fs::copy_file(entry.path(), folder / entry.path().filename(),
                              fs::copy_options::overwrite_existing);
            }
        }
        return pagehost::DocumentService::Of(host()).Open(folder / (name + ".json"));
    }

    // Opens a document built in memory (made the front one) and answers its
    // IDocument, which the database holds while the document is open.
    IDocument* Open(const pagehost::DocumentBuilder& builder,
                    const std::string& name = "doc.json") {
        auto& doc = pagehost::DocumentService::Of(host()).Adopt(
            pagehost::OpenDocument::FromModel(builder.Build(), name), false);
        InterfacePtr<IDocument> face(doc.DocumentRef(), UseDefaultIID());
        return face.get();
    }

    std::vector<std::string> Alerts() const {
        return pagehost::AlertRecorder::Instance().Messages();
    }

private:
    void RegisterPreferences() {
        pagehost::ObjectModel::Staging staging;
        staging.plugin = kQEX5PRVPluginID;
        staging.implementations.push_back(
            {GetkQEX5PRVPreferencesImpl_InterfaceFactory(), kQEX5PRVPluginID});
        staging.addIns.push_back(
            {kWorkspaceBoss, {{IID_IQEX5PRVPREFERENCES, kQEX5PRVPreferencesImpl}}});
        CommitStaging(std::move(staging), "the preferences");
    }

    void RegisterShell(const pagehost::ResourceFile& resources, bool withResponder) {
        auto& model = pagehost::ObjectModel::Instance();
        pagehost::ObjectModel::Staging staging;
        staging.plugin = kQEX5PRVPluginID;
        std::set<uint32> known;
        for (const InterfaceFactory* record : {
                 GetkQEX5PRVActionComponentImpl_InterfaceFactory(),
                 GetkQEX5PRVDialogControllerImpl_InterfaceFactory(),
                 GetkQEX5PRVDialogObserverImpl_InterfaceFactory(),
                 GetkQEX5PRVServiceProviderImpl_InterfaceFactory(),
                 GetkQEX5PRVPreferencesImpl_InterfaceFactory(),
                 withResponder ? GetkQEX5PRVResponderImpl_InterfaceFactory() : nullptr,
             }) {
            if (!record)
                continue;
            staging.implementations.push_back({record, kQEX5PRVPluginID});
            known.insert(record->GetImplementationID().Get());
        }
        // Classes of implementations that are not registered (the
        // responder's boss, unless asked for) stay out.
        auto available = [&](const std::vector<pagehost::InterfacePair>& pairs) {
            for (const auto& pair : pairs) {
                if (!known.count(pair.impl.Get()) && !model.FindImplementation(pair.impl))
                    return false;
            }
            return true;
        };
        for (const auto& cls : resources.classes) {
            if (available(cls.pairs))
                staging.classes.push_back(cls);
        }
        for (const auto& addIn : resources.addIns) {
            if (available(addIn.second))
                staging.addIns.push_back(addIn);
        }
        CommitStaging(std::move(staging), "the plug-in");
        for (const auto& [key, text] : resources.strings) {
            pagehost::StringTables::Instance().Add(PMString(key.c_str()).Units(),
                                                   PMString(text.c_str()).Units());
        }
    }

    // Destroyed last: the settings come back once the host has ended.
    ScopedPluginSettings fSettings;
    pagehost::testing::TestHost fTest;
    fs::path fHome;
    std::vector<PluginID> fStandIns;
    nlohmann::json fStrings;
};

}  // namespace pagelume_test
