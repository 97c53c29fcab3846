// `pagehost save` with the plug-in on documents and folders that a careless
// or hostile user may give it: links that are no files, names at the file
// system's limit, documents reached through symbolic links or that may not be
// written, and temporaries left by a save that was killed.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "support/FifoWatch.h"
#include "support/Process.h"
#include "testing/TestHost.h"

namespace fs = std::filesystem;
using pagelume::test::FifoWatch;
using pagelume::test::ReadFile;
using pagelume::test::RunPagehost;
using pagelume::test::WriteFile;

namespace {

const std::string kPlugin = std::string(PAGELUME_PLUGIN_DIR) + "/libPagelume6.so";

std::string Replace(std::string text, const std::string& from, const std::string& to) {
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

class SaveRoad : public ::testing::Test {
protected:
    void SetUp() override {
        for (const auto& entry : fs::directory_iterator(PAGELUME_FIXTURES)) {
            if (entry.path().filename().string().rfind("every_kind", 0) == 0)
                fs::copy_file(entry.path(), home.Path() / entry.path().filename());
        }
        doc = In("every_kind.json");
    }
    std::string Home() const { return home.Path().string(); }
    std::string In(const std::string& name) const { return (home.Path() / name).string(); }

    pagehost::testing::TempDir home;
    std::string doc;
};

TEST_F(SaveRoad, APlacedNamedPipeIsDrawnAsAMissingPictureAndTheSaveFinishes) {
    FifoWatch pipe(In("every_kind-pipe.jpg"));
    WriteFile(doc, Replace(ReadFile(doc), "every_kind-photo.jpg", "every_kind-pipe.jpg"));
    auto pdf =
        RunPagehost(Home(), {"--plugin", kPlugin, "dialog", "--set", "generate-pdf=on", "--ok"});
    ASSERT_EQ(pdf.status, 0) << pdf.err;

    auto saved = RunPagehost(Home(), {"--plugin", kPlugin, "save", doc});
    EXPECT_EQ(saved.status, 0) << saved.err;
    EXPECT_FALSE(pipe.Opened()) << "the pipe was opened as a picture";
    auto described = RunPagehost(Home(), {"describe", doc});
    EXPECT_EQ(described.status, 0) << described.err;
    EXPECT_NE(described.out.find("pdf: yes"), std::string::npos) << described.out;
}

TEST_F(SaveRoad, SavingThroughASymbolicLinkSavesTheFileItNames) {
    fs::create_directory(In("real"));
    fs::rename(doc, In("real/every_kind.json"));
    fs::create_symlink("real/every_kind.json", doc);
    const std::string before = ReadFile(In("real/every_kind.json"));

    auto saved = RunPagehost(Home(), {"--plugin", kPlugin, "save", doc});
    ASSERT_EQ(saved.status, 0) << saved.err;
    EXPECT_TRUE(fs::is_symlink(doc));
    EXPECT_NE(ReadFile(In("real/every_kind.json")), before) << "the link's target got the save";
    auto described = RunPagehost(Home(), {"describe", In("real/every_kind.json")});
    EXPECT_EQ(described.status, 0) << described.err;
}

TEST_F(SaveRoad, AReadOnlyDocumentIsRefusedWithOneLineAndLeftAsItWas) {
    const std::string before = ReadFile(doc);
    fs::permissions(doc, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    auto saved = RunPagehost(Home(), {"--plugin", kPlugin, "save", doc});
    EXPECT_EQ(saved.status, 1);
    EXPECT_NE(saved.err.find(doc + ": the file is read-only"), std::string::npos) << saved.err;
    EXPECT_EQ(std::count(saved.err.begin(), saved.err.end(), '\n'), 1) << saved.err;
    EXPECT_EQ(ReadFile(doc), before);
}

TEST_F(SaveRoad, ANameAtTheFileSystemsLimitCanBeSaved) {
    const std::string longName = In(std::string(250, 'n') + ".json");
    auto saved = RunPagehost(Home(), {"--plugin", kPlugin, "save", doc, "--as", longName});
    ASSERT_EQ(saved.status, 0) << saved.err;
    auto again = RunPagehost(Home(), {"--plugin", kPlugin, "save", longName});
    ASSERT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(RunPagehost(Home(), {"describe", longName}).status, 0);
}

}  // namespace
