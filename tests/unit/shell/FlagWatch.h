// A stand-in plug-in whose responder of the after-save signal notes the
// save-without-preview flag as each save left it.
#pragma once

#include <vector>

#include "IK2ServiceProvider.h"
#include "IResponder.h"
#include "shell/QEX5PRVActionComponent.h"
#include "support/StandInProvider.h"
#include "unit/PluginTestHost.h"

namespace pagelume_test {

constexpr PluginID kFlagWatchPlugin = 0x7E000;
constexpr ClassID kFlagWatchBoss = 0x7E000;
constexpr ImplementationID kFlagWatchProviderImpl = 0x7E001;
constexpr ImplementationID kFlagWatchResponderImpl = 0x7E002;

// The flag as each after-save signal found it.
inline std::vector<bool>& FlagAtAfterSave() {
    static std::vector<bool> seen;
    return seen;
}

class FlagWatchProvider : public pagelume::test::StandInProvider {
public:
    explicit FlagWatchProvider(IPMUnknown* boss)
        : StandInProvider(boss, "flag watch", kAfterSaveDocSignalResponderService) {}
};

class FlagWatchResponder : public CResponder {
public:
    explicit FlagWatchResponder(IPMUnknown* boss) : CResponder(boss) {}
    void Respond(ISignalMgr*) override {
        FlagAtAfterSave().push_back(QEX5PRVActionComponent::m_save_wo_preview);
    }
};

// The watch as a host setup's stand-in; it starts with nothing seen.
inline pagehost::ObjectModel::Staging FlagWatchPlugin() {
    FlagAtAfterSave().clear();
    pagehost::ObjectModel::Staging staging;
    staging.plugin = kFlagWatchPlugin;
    staging.implementations = {
        {StandInRecord<FlagWatchProvider>(kFlagWatchProviderImpl), kFlagWatchPlugin},
        {StandInRecord<FlagWatchResponder>(kFlagWatchResponderImpl), kFlagWatchPlugin}};
    staging.classes = {{kFlagWatchBoss,
                        "kFlagWatchBoss",
                        {{IID_IK2SERVICEPROVIDER, kFlagWatchProviderImpl},
                         {IID_IRESPONDER, kFlagWatchResponderImpl}}}};
    return staging;
}

// The shell with the watch beside it.
inline PluginHostSetup ShellWithFlagWatch() {
    PluginHostSetup setup;
    setup.standIns.push_back(FlagWatchPlugin());
    return setup;
}

}  // namespace pagelume_test
