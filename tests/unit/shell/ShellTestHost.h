// A running host with the plug-in's shell registered in process from the
// static library the test links, the way the host loads the plug-in: its
// records, the classes, add-ins and strings of the deliverable's configured
// resource file, and that file's menus and dialog view. A stand-in
// responder can watch the save-without-preview flag during saves. The
// process-wide settings are restored afterwards.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <new>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "HostIDs.h"
#include "IK2ServiceProvider.h"
#include "IResponder.h"
#include "InterfaceFactory.h"
#include "InterfacePtr.h"
#include "core/ObjectModel.h"
#include "core/PluginLoader.h"
#include "core/ResourceFile.h"
#include "core/StringTables.h"
#include "document/DocumentService.h"
#include "export/CreatePagesPreview.h"
#include "export/_SnpRunnerExportDocAsPDF.h"
#include "shell/QEX5PRVActionComponent.h"
#include "shell/QEX5PRVID.h"
#include "testing/TestHost.h"
#include "ui/UiResources.h"

// The record getters are defined in the static library the test links. They are declared here so
// Register can stage them directly.
const InterfaceFactory* GetkQEX5PRVActionComponentImpl_InterfaceFactory();
const InterfaceFactory* GetkQEX5PRVDialogControllerImpl_InterfaceFactory();
const InterfaceFactory* GetkQEX5PRVDialogObserverImpl_InterfaceFactory();
const InterfaceFactory* GetkQEX5PRVServiceProviderImpl_InterfaceFactory();
const InterfaceFactory* GetkQEX5PRVPreferencesImpl_InterfaceFactory();
const InterfaceFactory* GetkQEX5PRVResponderImpl_InterfaceFactory();

namespace pagelume_test {

namespace fs = std::filesystem;

// ---- A responder that watches the flag ------------------------------------

constexpr PluginID kFlagWatchPlugin = 0x7E000;
constexpr ClassID kFlagWatchBoss = 0x7E000;
constexpr ImplementationID kFlagWatchProviderImpl = 0x7E001;
constexpr ImplementationID kFlagWatchResponderImpl = 0x7E002;

// The flag as each after-save signal found it.
inline std::vector<bool>& FlagAtAfterSave() {
    // This is a function-local static, so all hosts in the process share one vector. Each
    // ShellTestHost constructor clears it.
    static std::vector<bool> seen;
    return seen;
}

// Offers the after-save signal responder service under a single ID, created once per use.
class FlagWatchProvider : public CServiceProvider {
public:
    explicit FlagWatchProvider(IPMUnknown* boss) : CServiceProvider(boss) {}
    void GetName(PMString* name) override { *name = PMString("flag watch"); }
    ServiceID GetServiceID() override { return kAfterSaveDocSignalResponderService; }
    bool16 IsDefaultServiceProvider() override { return kFalse; }
    InstancePerX GetInstantiationPolicy() override { return kInstancePerUse; }
    bool16 HasMultipleIDs() const override { return kFalse; }
    void GetServiceIDs(K2Vector<ServiceID>& ids) override { ids.push_back(GetServiceID()); }
};

class FlagWatchResponder : public CResponder {
public:
    explicit FlagWatchResponder(IPMUnknown* boss) : CResponder(boss) {}
    // Records the plug-in's save-without-preview flag each time an after-save signal reaches this
    // responder.
    void Respond(ISignalMgr*) override {
        FlagAtAfterSave().push_back(QEX5PRVActionComponent::m_save_wo_preview);
    }
};

template <class T>
IPMUnknown* CreateWatch(void* memory, IPMUnknown* boss) {
    // Placement-constructs T in memory the host supplies. Null memory yields null, matching the
    // plug-in's own records.
    return memory ? new (memory) T(boss) : nullptr;
}
template <class T>
void DestroyWatch(IPMUnknown* object) {
    // Runs only the destructor, because the memory belongs to whoever called create.
    static_cast<T*>(object)->~T();
}
template <class T>
std::size_t SizeOfWatch() {
    return sizeof(T);
}
template <class T>
const InterfaceFactory* WatchRecord(ImplementationID id) {
    // There is one static record per T, and the first call fixes its ID. Each T here is requested
    // with a single ID.
    static InterfaceFactory record(id, CreateWatch<T>, DestroyWatch<T>, SizeOfWatch<T>, nullptr);
    return &record;
}

// ---- The host --------------------------------------------------------------

class ShellTestHost {
public:
    // `home`: empty makes a fresh temporary home. `watchFlag`: register the
    // stand-in responder of the after-save signal. `withResponder`: register
    // the plug-in's own responder too, so saves build the description.
    explicit ShellTestHost(fs::path home = {}, bool watchFlag = false, bool withResponder = false)
        : fTest({}, std::move(home), /*start=*/false) {
        // The settings are saved before registration or start-up can change them, so the
        // destructor can put them back.
        SaveSettings();
        FlagAtAfterSave().clear();
        const pagehost::ResourceFile resources = pagehost::ReadResourceFile(ResourceFile());
        Register(resources, withResponder);
        if (watchFlag)
            RegisterFlagWatch();
        // The strings are added to the string tables before Start, so they are already present
        // when the host starts.
        for (const auto& [key, text] : resources.strings) {
            pagehost::StringTables::Instance().Add(PMString(key.c_str()).Units(),
                                                   PMString(text.c_str()).Units());
        }
        // The host starts only after every record, class and add-in is committed. The dialog view
        // and menus are added afterwards, keyed by the resource file's path.
        fTest.host().Start();
        pagehost::UiResources::Of(fTest.host())
            .Add(ResourceFile().string(), kQEX5PRVPluginID, resources.raw);
        // at() throws if the resource file has no "strings" section.
        fStrings = resources.raw.at("strings");
    }
    ~ShellTestHost() {
        // The host shuts down first, then both plug-ins are removed from the shared object model.
        // The flag-watch plug-in is removed even when it was not registered. Restoring the
        // settings comes last, so nothing running can overwrite them.
        fTest.Shutdown();
        pagehost::ObjectModel::Instance().RemovePlugin(kQEX5PRVPluginID);
        pagehost::ObjectModel::Instance().RemovePlugin(kFlagWatchPlugin);
        RestoreSettings();
    }
    ShellTestHost(const ShellTestHost&) = delete;
    ShellTestHost& operator=(const ShellTestHost&) = delete;

    // The deliverable's resource file as the build configured it.
    static fs::path ResourceFile() {
        // Resolves the resource file that belongs to the built library "lib<deliverable>.so" in
        // the plug-in directory.
        return pagehost::PluginLoader::ResourcePathFor(fs::path(PAGELUME_PLUGIN_DIR) /
                                                       ("lib" PAGELUME_DELIVERABLE ".so"));
    }

    pagehost::Host& host() { return fTest.host(); }
    const fs::path& Home() const { return fTest.Home(); }
    // The text the string table holds under `key`.
    std::string StringOf(const std::string& key) const {
        // Returns an empty string for a key the table lacks, instead of throwing.
        return fStrings.contains(key) ? fStrings[key].get<std::string>() : std::string();
    }

    // The plug-in's action component, as the host makes it.
    InterfacePtr<IActionComponent> Component() {
        // Creates a free boss of the class whose ID has the same value as the plug-in ID, then
        // asks it for its default interface.
        InterfacePtr<IPMUnknown> boss(
            pagehost::ObjectModel::Instance().CreateFreeBoss(kQEX5PRVPluginID.Get()));
        return InterfacePtr<IActionComponent>(boss, UseDefaultIID());
    }

    // Copies the fixture `name` (its JSON and the files beside it) into a
    // folder of the home and opens it in front.
    pagehost::OpenDocument& OpenFixture(const std::string& name = "every_kind") {
        const fs::path folder = Home() / "docs";
        fs::create_directories(folder);
        for (const auto& entry : fs::directory_iterator(PAGELUME_FIXTURES)) {
            // rfind at position 0 is a prefix test. Every fixture whose file name starts with
            // `name`, including "name.json" itself, is copied, overwriting earlier copies.
            if (entry.path().filename().string().rfind(name, 0) == 0) {
                fs::copy_file(entry.path(), folder / entry.path().filename(),
                              fs::copy_options::overwrite_existing);
            }
        }
        return pagehost::DocumentService::Of(host()).Open(folder / (name + ".json"));
    }

private:
    // Stages the six plug-in records, skipping the responder unless `withResponder` is set. It
    // then keeps only the classes and add-ins that can be built, checks the staging and commits
    // it.
    void Register(const pagehost::ResourceFile& resources, bool withResponder) {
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
            // Records which implementation IDs this staging provides, for the availability test
            // below.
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
        // Check is run before Commit, so a conflicting staging throws and leaves the model
        // unchanged.
        if (const std::string fault = model.Check(staging); !fault.empty())
            throw std::runtime_error("cannot register the plug-in: " + fault);
        model.Commit(std::move(staging));
    }

    void RegisterFlagWatch() {
        pagehost::ObjectModel::Staging staging;
        staging.plugin = kFlagWatchPlugin;
        staging.implementations = {
            {WatchRecord<FlagWatchProvider>(kFlagWatchProviderImpl), kFlagWatchPlugin},
            {WatchRecord<FlagWatchResponder>(kFlagWatchResponderImpl), kFlagWatchPlugin}};
        // A single boss carries both the service provider and the responder interface, which is
        // the shape the host looks for when it delivers signals.
        staging.classes = {{kFlagWatchBoss,
                            "kFlagWatchBoss",
                            {{IID_IK2SERVICEPROVIDER, kFlagWatchProviderImpl},
                             {IID_IRESPONDER, kFlagWatchResponderImpl}}}};
        auto& model = pagehost::ObjectModel::Instance();
        if (const std::string fault = model.Check(staging); !fault.empty())
            throw std::runtime_error("cannot register the flag watch: " + fault);
        model.Commit(std::move(staging));
    }

    void SaveSettings() {
        fResolution = CreatePagesPreview::desiredRes_m;
        fSaveXML = CreatePagesPreview::doSaveXML_m;
#if PAGELUME_WITH_PDF
        fPdfResolution = _SnpRunnerExportDocAsPDF::desiredRes_m;
        fGeneratePdf = _SnpRunnerExportDocAsPDF::generateAsPdf_m;
#endif
    }
    void RestoreSettings() {
        CreatePagesPreview::desiredRes_m = fResolution;
        CreatePagesPreview::doSaveXML_m = fSaveXML;
#if PAGELUME_WITH_PDF
        _SnpRunnerExportDocAsPDF::desiredRes_m = fPdfResolution;
        _SnpRunnerExportDocAsPDF::generateAsPdf_m = fGeneratePdf;
#endif
        // The save-without-preview flag is reset to false rather than saved, so each host starts
        // with it off.
        QEX5PRVActionComponent::m_save_wo_preview = false;
    }

    pagehost::testing::TestHost fTest;
    nlohmann::json fStrings;
    double fResolution = 0;
    bool16 fSaveXML = kFalse;
#if PAGELUME_WITH_PDF
    double fPdfResolution = 0;
    bool16 fGeneratePdf = kFalse;
#endif
};

}  // namespace pagelume_test
