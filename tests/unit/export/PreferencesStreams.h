// The preferences' stored form and the means to stream it in and out
// through the real record, as the host does; the tests reach the class
// through a host whose workspace carries the preferences alone.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "IPMStream.h"
#include "StreamUtil.h"
#include "core/Diagnostics.h"
#include "unit/PluginTestHost.h"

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

// Gives the list `options` to the preferences of `host` as if they had been
// stored: streamed in, not marked changed.
inline void Seed(PluginTestHost& host, const Options& options) {
    ASSERT_EQ(ReadInto(host.Preferences(), StreamedList(options)), kStreamStateGood);
    ASSERT_FALSE(host.Workspace().IsModified());
}

// A host whose session workspace carries the plug-in's preferences alone.
inline PluginHostSetup PreferencesSetup(std::filesystem::path home = {}) {
    PluginHostSetup setup;
    setup.parts = PluginParts::kPreferences;
    setup.home = std::move(home);
    return setup;
}

}  // namespace pagelume_test
