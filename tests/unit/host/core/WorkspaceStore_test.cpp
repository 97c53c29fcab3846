// The workspace file: persistent implementations survive a restart, and a
// damaged file is reported once while whatever could be read is kept.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "InterfacePtr.h"
#include "ISession.h"
#include "PMString.h"
#include "StreamUtil.h"
#include "core/DataBase.h"
#include "core/Diagnostics.h"
#include "core/Host.h"
#include "core/WorkspaceStore.h"
#include "testing/TestHost.h"

namespace {

using pagehost::testing::TempDir;
using pagehost::testing::TestHost;

// Turns each int into one char, so values 0x80 to 0xFF go in as single raw bytes, and zeros are
// kept where a string literal would end.
std::string Bytes(std::initializer_list<int> values) {
    std::string out;
    for (int v : values)
        out += static_cast<char>(v);
    return out;
}

void WriteRaw(const std::filesystem::path& file, const std::string& bytes) {
    // The stream is a temporary, so it is flushed and closed at the end of this statement, and the
    // file is whole before anything reads it.
    std::ofstream(file, std::ios::binary) << bytes;
}

TEST(WorkspaceStore, DamagedFilesAreReportedOnceAndNeverCrash) {
    static const struct {
        const char* name;
        std::string bytes;
        const char* fault;
    } cases[] = {
        {"not a workspace", "hello", "not a workspace file"},
        {"unknown version", Bytes({'P', 'H', 'W', 'S', 0, 0, 0, 9, 0, 0, 0, 0}),
         "unknown version 9"},
        {"entry past the end",
         Bytes({'P', 'H', 'W', 'S', 0, 0, 0, 1, 0, 0, 0, 1, 0, 7, 0xA0, 3, 0x7F, 0xFF, 0xFF, 0xFF}),
         "runs past the end"},
        {"count of two billion", Bytes({'P', 'H', 'W', 'S', 0, 0, 0, 1, 0x77, 0x35, 0x94, 0x00}),
         "ends early"},
    };
    for (const auto& c : cases) {
        // A new folder for each case, so each host starts with only that case's damaged file.
        TempDir home;
        WriteRaw(home.Path() / "workspace.db", c.bytes);
        // Starting the host reads the workspace from this home, so the report must already exist
        // once the constructor returns.
        TestHost host({}, home.Path());
        const auto& messages = pagehost::Diagnostics::Instance().Messages();
        ASSERT_EQ(messages.size(), 1u) << c.name;
        EXPECT_NE(messages[0].find("is damaged"), std::string::npos) << c.name;
        EXPECT_NE(messages[0].find(c.fault), std::string::npos) << c.name << ": " << messages[0];
    }
}

TEST(WorkspaceStore, AWriteFaultIsToldOnceWhileItRepeatsOrHeldForWhoStoresTheOptions) {
    TestHost host;
    auto& diagnostics = pagehost::Diagnostics::Instance();
    // Diagnostics is a single process-wide instance, so earlier messages are cleared before
    // counting.
    diagnostics.Clear();
    // This folder does not exist yet, so each save below fails to write the file.
    const std::filesystem::path folder = host.Home() / "later";
    pagehost::WorkspaceStore store(folder / "workspace.db");
    pagehost::DataBase& workspace = host.host().Workspace();

    for (int i = 0; i < 3; ++i)
        store.Save(workspace);
    ASSERT_EQ(diagnostics.Messages().size(), 1u) << "one report for three failed writes";
    EXPECT_NE(diagnostics.Messages()[0].find((folder / "workspace.db").string()),
              std::string::npos);

    // Held: kept for the holder, who then has told it; the same fault stays
    // quiet afterwards.
    store.HoldFaults();
    store.Save(workspace);
    const std::string held = store.TakeHeldFault();
    EXPECT_NE(held.find("cannot write " + (folder / "workspace.db").string()), std::string::npos)
        << held;
    // The same fault after it was taken adds nothing to the messages.
    store.Save(workspace);
    EXPECT_EQ(diagnostics.Messages().size(), 1u);

    // A write that succeeds ends the fault: the next one is told again, and
    // a held run whose last write succeeded holds nothing.
    std::filesystem::create_directories(folder);
    store.HoldFaults();
    // The folder now exists, so this save succeeds and ends the fault.
    store.Save(workspace);
    EXPECT_EQ(store.TakeHeldFault(), "");
    EXPECT_TRUE(std::filesystem::exists(folder / "workspace.db"));
    std::filesystem::remove_all(folder);
    // A plain file now sits where the folder was, so the next save fails again. Because the
    // earlier fault has ended, this failure is reported as a second message.
    WriteRaw(folder, "a file where the folder was");
    store.Save(workspace);
    EXPECT_EQ(diagnostics.Messages().size(), 2u);
    // Cleared so these messages do not reach later tests that share the instance.
    diagnostics.Clear();
}

TEST(PMStringStream, ReadsBackWhatItWroteAndRefusesImpossibleCounts) {
    std::vector<uchar> bytes;
    {
        InterfacePtr<IPMStream> out(StreamUtil::CreateVectorStreamWrite(&bytes));
        PMString text("Größe 𝄞");
        text.ReadWrite(out);
    }
    // The text has eight UTF-16 units: five letters, a space, and one character outside the BMP
    // that takes a surrogate pair. That makes 4 + 16 = 20 bytes.
    ASSERT_EQ(bytes.size(), 4u + 2u * 8u) << "a 32-bit count, then UTF-16 units";
    // A big-endian count of 8 leaves the first three bytes zero and puts 8 in the fourth.
    EXPECT_EQ(bytes[3], 8) << "big-endian count";
    {
        InterfacePtr<IPMStream> in(StreamUtil::CreatePointerStreamRead(
            reinterpret_cast<const char*>(bytes.data()), static_cast<uint32>(bytes.size())));
        PMString back;
        back.ReadWrite(in);
        EXPECT_EQ(back, PMString("Größe 𝄞"));
        EXPECT_EQ(in->GetStreamState(), kStreamStateGood);
    }
    static const struct {
        const char* name;
        std::string bytes;
    } damaged[] = {
        {"negative count", Bytes({0xFF, 0xFF, 0xFF, 0xFE})},
        {"two billion units", Bytes({0x77, 0x35, 0x94, 0x00, 0, 'a'})},
        {"cut short", Bytes({0, 0, 0, 3, 0, 'a', 0})},
        {"no count", Bytes({0, 0})},
    };
    // Each count is one the bytes cannot meet: it is negative, or it asks for more units than
    // follow (three units need six bytes, and only three are left), or fewer than four bytes are
    // there for the count itself.
    for (const auto& c : damaged) {
        InterfacePtr<IPMStream> in(StreamUtil::CreatePointerStreamRead(
            c.bytes.data(), static_cast<uint32>(c.bytes.size())));
        PMString kept("kept");
        kept.ReadWrite(in);
        EXPECT_EQ(kept, PMString("kept")) << c.name << ": a failed read leaves the string";
        EXPECT_NE(in->GetStreamState(), kStreamStateGood) << c.name;
    }
}

TEST(PointerStream, NeverWritesPastItsCapacity) {
    // The eighth byte lies outside the stream's 7-byte capacity and acts as a sentinel whose value
    // must not change.
    char block[8] = {0, 0, 0, 0, 0, 0, 0, 0x55};
    InterfacePtr<IPMStream> out(StreamUtil::CreatePointerStreamWrite(block, 7));
    uchar data[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    // Of the ten bytes asked for, only the seven that fit are written, and the stream enters
    // failure.
    EXPECT_EQ(out->XferByte(data, 10), 7);
    EXPECT_EQ(out->GetStreamState(), kStreamStateFailure);
    EXPECT_EQ(block[7], 0x55);
    EXPECT_EQ(out->Seek(0, kSeekFromCurrent), 7u) << "the position is reported";
}

}  // namespace
