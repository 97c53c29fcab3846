// The persistent option list on the session workspace: its operations, its
// stored form, and what it keeps of a damaged store.
#include <gtest/gtest.h>

#include <fstream>

#include "BossUtils.h"
#include "export/QEX5PRVPreferences.h"
#include "unit/export/PreferencesStreams.h"

namespace {

using pagelume_test::Options;
using pagelume_test::OptionsOf;
using pagelume_test::PluginTestHost;
using pagelume_test::PreferencesSetup;
using pagelume_test::ReadInto;
using pagelume_test::Seed;
using pagelume_test::StreamedList;
using pagelume_test::WrittenFrom;

TEST(QEX5PRVPreferences, LivesOnTheSessionWorkspaceAndStartsEmpty) {
    PluginTestHost host(PreferencesSetup());
    InterfacePtr<IQEX5PRVPreferences> prefs = host.Preferences();
    ASSERT_TRUE(prefs);
    EXPECT_TRUE(OptionsOf(prefs).empty());
    // The preferences belong to the session workspace's database, not to any document's.
    EXPECT_EQ(::GetDataBase(prefs), &host.Workspace());
}

TEST(QEX5PRVPreferences, AddOptionReplacesInsideTheListAndAppendsOtherwise) {
    // Indexes 0 and 1 lie inside the two-item list and replace an item; any other index, whether
    // negative, past the end or beyond the 32-bit range, appends.
    static const struct {
        long index;
        Options expected;
    } cases[] = {
        {0, {"x", "b"}},
        {1, {"a", "x"}},
        {2, {"a", "b", "x"}},
        {5, {"a", "b", "x"}},
        {-1, {"a", "b", "x"}},
        {-7, {"a", "b", "x"}},
        {1L << 40, {"a", "b", "x"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        PluginTestHost host(PreferencesSetup());
        InterfacePtr<IQEX5PRVPreferences> prefs = host.Preferences();
        // Each case gets a fresh host, and Seed asserts the workspace is unmodified, so the
        // modified flag checked below can only come from AddOption.
        Seed(host, {"a", "b"});
        prefs->AddOption("x", c.index);
        EXPECT_EQ(OptionsOf(prefs), c.expected);
        EXPECT_TRUE(host.Workspace().IsModified()) << "every change marks the preferences";
    }
}

TEST(QEX5PRVPreferences, AChangeInsideATransactionReachesTheWorkspaceFile) {
    PluginTestHost host(PreferencesSetup());
    ASSERT_FALSE(std::filesystem::exists(host.WorkspaceFile()));
    host.Workspace().BeginTransaction();
    host.Preferences()->AddOption("150", 0);
    // Ending the transaction is what writes the workspace file, which did not exist before it.
    host.Workspace().EndTransaction();
    EXPECT_TRUE(std::filesystem::exists(host.WorkspaceFile()));

    const std::filesystem::path home = host.Home();
    host.Shutdown();
    // A new session on the same home reads the list back from that file.
    PluginTestHost again(PreferencesSetup(home));
    EXPECT_EQ(OptionsOf(again.Preferences()), Options({"150"}));
}

TEST(QEX5PRVPreferences, ReadingLeavesTheListUnmarked) {
    PluginTestHost host(PreferencesSetup());
    InterfacePtr<IQEX5PRVPreferences> prefs = host.Preferences();
    Seed(host, {"72", "true", "false"});
    EXPECT_FALSE(host.Workspace().IsModified());

    static const struct {
        long index;
        const char* expected;
    } cases[] = {{0, "72"}, {2, "false"}, {3, ""}, {-1, ""}, {1L << 40, ""}};
    for (const auto& c : cases) {
        EXPECT_EQ(prefs->GetNthOption(c.index).GetPlatformString(), c.expected) << c.index;
    }

    // validate is called through the implementation class; it holds for 2 and not for 3 or -1, the
    // same bounds GetNthOption keeps.
    auto* impl = static_cast<QEX5PRVPreferences*>(prefs.get());
    EXPECT_TRUE(impl->validate(2));
    EXPECT_FALSE(impl->validate(3));
    EXPECT_FALSE(impl->validate(-1));

    K2Vector<PMString> out{PMString("kept")};
    prefs->GetOptionListCopy(out);
    ASSERT_EQ(out.size(), 4u) << "the copy is appended, not assigned";
    EXPECT_EQ(out[0], PMString("kept"));
    EXPECT_EQ(out[3], PMString("false"));
    EXPECT_FALSE(host.Workspace().IsModified());
}

TEST(QEX5PRVPreferences, StoredFormIsACountThenTheStringsAndReadingAppends) {
    PluginTestHost host(PreferencesSetup());
    InterfacePtr<IQEX5PRVPreferences> prefs = host.Preferences();
    EXPECT_EQ(WrittenFrom(prefs), StreamedList({})) << "an empty list is a count of 0 alone";

    Seed(host, {"72", "true", "false"});
    const std::vector<uchar> written = WrittenFrom(prefs);
    EXPECT_EQ(written, StreamedList({"72", "true", "false"}));
    ASSERT_GE(written.size(), 4u);
    EXPECT_EQ(std::vector<uchar>(written.begin(), written.begin() + 4),
              std::vector<uchar>({0, 0, 0, 3}))
        << "the count travels as a big-endian 32-bit integer";

    // Reading the list's own stored form back does not replace the list but doubles it, to six
    // items.
    EXPECT_EQ(ReadInto(prefs, written), kStreamStateGood);
    EXPECT_EQ(OptionsOf(prefs), Options({"72", "true", "false", "72", "true", "false"}))
        << "reading appends to what the list holds";
}

TEST(QEX5PRVPreferences, ReadingAStoredListAppendsItToTheOptionsHeld) {
    PluginTestHost host(PreferencesSetup());
    InterfacePtr<IQEX5PRVPreferences> prefs = host.Preferences();
    Seed(host, {"a", "b"});
    EXPECT_EQ(ReadInto(prefs, StreamedList({"72", "true", "false"})), kStreamStateGood);
    EXPECT_EQ(OptionsOf(prefs), Options({"a", "b", "72", "true", "false"}));
}

// A damaged store must neither hang nor size anything by the count it reads:
// the strings before the first unreadable one are kept after what the list
// held, and the stream is left failed for the host to report.
std::vector<uchar> CutAfter(std::vector<uchar> bytes, size_t drop) {
    bytes.resize(bytes.size() - drop);
    return bytes;
}

TEST(QEX5PRVPreferences, ADamagedStoreKeepsTheStringsReadBeforeTheDamage) {
    // Each case seeds "old" first. A count larger than the strings present keeps the strings that
    // are there and fails the stream. A negative count reads nothing. A count of 0 succeeds and
    // ignores the string that follows it.
    static const struct {
        const char* name;
        std::vector<uchar> bytes;
        Options expected;
        bool good;
    } cases[] = {
        {"a count of two billion",
         StreamedList(2000000000, {"96", "true"}),
         {"old", "96", "true"},
         false},
        {"the largest count", StreamedList(0x7FFFFFFF, {}), {"old"}, false},
        {"a negative count", StreamedList(-1, {"96"}), {"old"}, false},
        {"the smallest count", StreamedList(-0x7FFFFFFF - 1, {}), {"old"}, false},
        {"a second string cut short",
         CutAfter(StreamedList({"96", "true", "false"}), 17),
         {"old", "96"},
         false},
        {"a count cut short", {0, 0}, {"old"}, false},
        {"a count of 0", StreamedList(0, {"96"}), {"old"}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PluginTestHost host(PreferencesSetup());
        InterfacePtr<IQEX5PRVPreferences> prefs = host.Preferences();
        Seed(host, {"old"});
        const StreamState state = ReadInto(prefs, c.bytes);
        EXPECT_EQ(state == kStreamStateGood, c.good);
        EXPECT_EQ(OptionsOf(prefs), c.expected);
    }
}

// The same damage in the workspace file of a new session: the host reports
// the file once and the session starts with what could be read.
void WriteWorkspaceFile(const std::filesystem::path& file, const std::vector<uchar>& entry) {
    std::vector<uchar> out = {'P', 'H', 'W', 'S'};
    // Writes each value most significant byte first, the same order as the stored count.
    auto u32 = [&out](uint32 v) {
        for (int shift = 24; shift >= 0; shift -= 8)
            out.push_back(static_cast<uchar>(v >> shift));
    };
    // File layout: the four-byte tag, version, entry count, the implementation ID, then the
    // entry's length and its bytes.
    u32(1);  // version
    u32(1);  // one entry
    u32(kQEX5PRVPreferencesImpl.Get());
    u32(static_cast<uint32>(entry.size()));
    out.insert(out.end(), entry.begin(), entry.end());
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
}

TEST(QEX5PRVPreferences, ADamagedWorkspaceFileIsReportedOnceAndKeepsWhatWasRead) {
    static const struct {
        const char* name;
        std::vector<uchar> entry;
        Options expected;
        int reports;
    } cases[] = {
        {"a count of two billion", StreamedList(2000000000, {"150", "false"}), {"150", "false"}, 1},
        {"a negative count", StreamedList(-2, {"150"}), {}, 1},
        {"a list cut short",
         CutAfter(StreamedList({"150", "false", "true"}), 3),
         {"150", "false"},
         1},
        {"a sound list", StreamedList({"150", "false", "true"}), {"150", "false", "true"}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        pagehost::testing::TempDir home;
        // The file is written before the host starts, so the new session loads it at startup.
        WriteWorkspaceFile(home.Path() / "workspace.db", c.entry);
        PluginTestHost host(PreferencesSetup(home.Path()));
        EXPECT_EQ(OptionsOf(host.Preferences()), c.expected);
        // An exact count in every case relies on the diagnostics holding only this session's
        // messages; one message per damaged file, not one per lost string.
        EXPECT_EQ(pagelume_test::CountReports("is damaged"), c.reports);
    }
}

TEST(QEX5PRVPreferences, FactoryRecordMakesThePreferencesPersistent) {
    const InterfaceFactory* record = GetkQEX5PRVPreferencesImpl_InterfaceFactory();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->GetImplementationID(), kQEX5PRVPreferencesImpl);
    // Persistence together with the read-write function used by ReadInto is what lets the
    // workspace store and load the list.
    EXPECT_TRUE(record->IsPersistent());
    // The size the record reports matches the concrete class.
    EXPECT_EQ(record->GetSizeFunc()(), sizeof(QEX5PRVPreferences));
    EXPECT_EQ(record->GetCreateFunc()(nullptr, nullptr), nullptr)
        << "no memory, no object, and nothing constructed";
    DontDeadStrip();  // references the accessors only; does nothing
}

}  // namespace
