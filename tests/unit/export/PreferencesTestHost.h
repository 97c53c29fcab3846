// A running host whose session workspace carries the plug-in's preferences,
// registered in process from the static library that the test links (no
// plug-in library is opened), so tests reach the real class through the
// host's workspace, transactions and workspace file.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "HostIDs.h"
#include "IPMStream.h"
#include "InterfaceFactory.h"
#include "InterfacePtr.h"
#include "StreamUtil.h"
#include "core/DataBase.h"
#include "core/Diagnostics.h"
#include "core/ObjectModel.h"
#include "export/IQEX5PRVPreferences.h"
#include "export/QEX5PRVPreferencesAccess.h"
#include "shell/QEX5PRVID.h"
#include "testing/TestHost.h"

const InterfaceFactory* GetkQEX5PRVPreferencesImpl_InterfaceFactory();

namespace pagelume_test {

using Options = std::vector<std::string>;

// The stored form of an option list with the given count: a 32-bit count,
// then each string as the host serialises it.
inline std::vector<uchar> StreamedList(int32 count, const Options& options) {
    std::vector<uchar> bytes;
    InterfacePtr<IPMStream> out(StreamUtil::CreateVectorStreamWrite(&bytes));
    out->XferInt32(count);
    for (const std::string& option : options) {
        PMString(option.c_str()).ReadWrite(out);
    }
    return bytes;
}

inline std::vector<uchar> StreamedList(const Options& options) {
    return StreamedList(static_cast<int32>(options.size()), options);
}

// Runs the preferences' read-write function, as the host does, over `bytes`;
// answers the stream's state afterwards.
inline StreamState ReadInto(IQEX5PRVPreferences* prefs, const std::vector<uchar>& bytes) {
    InterfacePtr<IPMStream> in(StreamUtil::CreatePointerStreamRead(
        reinterpret_cast<const char*>(bytes.data()), static_cast<uint32>(bytes.size())));
    GetkQEX5PRVPreferencesImpl_InterfaceFactory()->GetReadWriteFunc()(prefs, in,
                                                                      kQEX5PRVPreferencesImpl);
    return in->GetStreamState();
}

inline std::vector<uchar> WrittenFrom(IQEX5PRVPreferences* prefs) {
    std::vector<uchar> bytes;
    InterfacePtr<IPMStream> out(StreamUtil::CreateVectorStreamWrite(&bytes));
    GetkQEX5PRVPreferencesImpl_InterfaceFactory()->GetReadWriteFunc()(prefs, out,
                                                                      kQEX5PRVPreferencesImpl);
    return bytes;
}

inline Options OptionsOf(IQEX5PRVPreferences* prefs) {
    K2Vector<PMString> list;
    prefs->GetOptionListCopy(list);
    Options out;
    for (const PMString& option : list) {
        out.push_back(option.GetPlatformString());
    }
    return out;
}

inline int CountReports(const std::string& needle) {
    int count = 0;
    for (const std::string& message : pagehost::Diagnostics::Instance().Messages()) {
        if (message.find(needle) != std::string::npos)
            ++count;
    }
    return count;
}

class PreferencesTestHost {
public:
    // `home`: empty makes a fresh temporary home.
    explicit PreferencesTestHost(std::filesystem::path home = {})
        : fTest({}, std::move(home), /*start=*/false), fHome(fTest.Home()) {
        auto& model = pagehost::ObjectModel::Instance();
        pagehost::ObjectModel::Staging staging;
        staging.plugin = kQEX5PRVPluginID;
        staging.implementations.push_back(
            {GetkQEX5PRVPreferencesImpl_InterfaceFactory(), kQEX5PRVPluginID});
        staging.addIns.push_back(
            {kWorkspaceBoss, {{IID_IQEX5PRVPREFERENCES, kQEX5PRVPreferencesImpl}}});
        if (const std::string fault = model.Check(staging); !fault.empty()) {
            throw std::runtime_error("cannot register the preferences: " + fault);
        }
        model.Commit(std::move(staging));
        fTest.host().Start();
    }
    ~PreferencesTestHost() { Shutdown(); }
    PreferencesTestHost(const PreferencesTestHost&) = delete;
    PreferencesTestHost& operator=(const PreferencesTestHost&) = delete;

    pagehost::DataBase& Workspace() { return fTest.host().Workspace(); }
    const std::filesystem::path& Home() const { return fHome; }
    std::filesystem::path WorkspaceFile() const { return Home() / "workspace.db"; }

    // The preferences of the session workspace, found the way the plug-in
    // finds them.
    InterfacePtr<IQEX5PRVPreferences> Preferences() {
        return InterfacePtr<IQEX5PRVPreferences>(query_workspace_preferences());
    }

    // Gives the list `options` as if they had been stored: streamed in, not
    // marked changed.
    void Seed(const Options& options) {
        ASSERT_EQ(ReadInto(Preferences(), StreamedList(options)), kStreamStateGood);
        ASSERT_FALSE(Workspace().IsModified());
    }

    // Ends this host session (writing what is pending) and forgets the
    // registration, so that another session can start.
    void Shutdown() {
        fTest.Shutdown();
        pagehost::ObjectModel::Instance().RemovePlugin(kQEX5PRVPluginID);
    }

private:
    pagehost::testing::TestHost fTest;
    std::filesystem::path fHome;
};

}  // namespace pagelume_test
