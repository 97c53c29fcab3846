// `pagehost save` with the plug-in on documents and folders that a careless
// or hostile user may give it: a placed picture that is a named pipe;
// documents reached through symbolic links, opened through a link in
// another folder, or that may not be written; special files (a pipe, a
// socket, a folder, a device) as the file to write; many saves of one
// document at once; a second write that fails on a full disk; and names at
// the file system's limit.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "support/FifoWatch.h"
#include "support/Process.h"
#include "support/SpecialFile.h"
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

// A document opened through a link in another folder draws the pictures
// beside the file itself, which the save writes: its description and its
// saved links are those of a direct save.
TEST_F(SaveRoad, ADocumentOpenedThroughALinkInAnotherFolderDrawsThePicturesBesideItself) {
    fs::create_directory(In("real"));
    fs::create_directory(In("links"));
    for (const auto& entry : fs::directory_iterator(home.Path())) {
        if (entry.path().filename().string().rfind("every_kind", 0) == 0)
            fs::rename(entry.path(), home.Path() / "real" / entry.path().filename());
    }
    fs::copy_file(In("real/every_kind.json"), In("real/direct.json"));
    fs::create_symlink("../real/every_kind.json", In("links/rel.json"));

    auto linked = RunPagehost(Home(), {"--plugin", kPlugin, "save", In("links/rel.json")});
    ASSERT_EQ(linked.status, 0) << linked.err;
    auto direct = RunPagehost(Home(), {"--plugin", kPlugin, "save", In("real/direct.json")});
    ASSERT_EQ(direct.status, 0) << direct.err;
    EXPECT_TRUE(fs::is_symlink(In("links/rel.json")));
    EXPECT_TRUE(ReadFile(In("real/every_kind.json")) == ReadFile(In("real/direct.json")))
        << "the save through the link stored other links or another description";
    auto throughLink = RunPagehost(Home(), {"describe", In("links/rel.json")});
    auto ofDirect = RunPagehost(Home(), {"describe", In("real/direct.json")});
    ASSERT_EQ(throughLink.status, 0) << throughLink.err;
    EXPECT_EQ(throughLink.out, ofDirect.out);
}

// Saves of one document at once: each one's first write copies the file it
// read, which another save may replace meanwhile (a rename lands in the
// copy about once in fifty saves); that save then formats instead, and
// every save succeeds. The document ends as one of them wrote it, whole.
// Half of them store a description; the others, lighter, rename more often.
TEST_F(SaveRoad, ManySavesOfOneDocumentAtOnceAllSucceedAndLeaveItWhole) {
    // Saved once, the file is the writer's own and later saves copy it.
    auto first = RunPagehost(Home(), {"--plugin", kPlugin, "save", doc});
    ASSERT_EQ(first.status, 0) << first.err;
    constexpr int kSaves = 20;
    constexpr int kRounds = 4;
    for (int round = 0; round < kRounds; ++round) {
        std::vector<pagelume::test::ProcessResult> results(kSaves);
        std::vector<std::thread> saves;
        for (std::size_t i = 0; i < results.size(); ++i) {
            saves.emplace_back([&, i] {
                results[i] = i % 2 == 0 ? RunPagehost(Home(), {"--plugin", kPlugin, "save", doc})
                                        : RunPagehost(Home(), {"save", doc});
            });
        }
        for (auto& save : saves)
            save.join();
        for (const auto& result : results)
            ASSERT_EQ(result.status, 0) << "round " << round << ": " << result.err;
    }
    auto described = RunPagehost(Home(), {"describe", doc});
    EXPECT_EQ(described.status, 0) << described.err;
    EXPECT_NE(described.out.find("pages: 3"), std::string::npos) << described.out;
    EXPECT_EQ(RunPagehost(Home(), {"save", doc}).status, 0) << "the document opens";
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(home.Path())) {
        if (entry.path().filename().string().front() == '.')
            left.push_back(entry.path().filename().string());
    }
    EXPECT_TRUE(left.empty()) << "a temporary was left: " << left.front();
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

// A pipe, a socket, a device or a folder given as the file to write, itself
// or through a link, is refused with one line and left as it was; a pipe is
// never opened, so the save cannot wait for a reader.
TEST_F(SaveRoad, ASpecialFileAsTheTargetIsRefusedWithOneLineAndLeftAsItWas) {
    const std::string before = ReadFile(doc);
    for (const auto kind : pagelume::test::AllSpecialKinds()) {
        const std::string target =
            In("special-" + std::to_string(static_cast<int>(kind)) + ".json");
        const pagelume::test::SpecialFile special(kind, target);
        SCOPED_TRACE(special.Name());
        for (const char* option : {"--copy", "--as"}) {
            auto saved = RunPagehost(Home(), {"--plugin", kPlugin, "save", doc, option, target});
            EXPECT_EQ(saved.status, 1) << option;
            EXPECT_NE(saved.err.find(target + ": it is " + special.Kind() + ", not a regular file"),
                      std::string::npos)
                << saved.err;
            EXPECT_EQ(std::count(saved.err.begin(), saved.err.end(), '\n'), 1) << saved.err;
        }
        EXPECT_FALSE(special.Opened()) << "the pipe was opened";
        EXPECT_TRUE(special.AsMade()) << "replaced";
    }
    EXPECT_EQ(ReadFile(doc), before);
}

// The save's second write (after the plug-in stored its description) fails
// on a full disk, played by a file size limit between the sizes of the
// document without and with its description. A save a copy then leaves the
// new file as it was before: gone, or its old contents. A plain save leaves
// its first write: the document as it stands, whole, without the new
// description.
TEST_F(SaveRoad, ASaveWhoseSecondWriteFailsLeavesTheNewFileAsItWas) {
    const std::string before = ReadFile(doc);
    ASSERT_LT(before.size(), 20000u);
    pagelume::test::ProcessSetting fullDisk;
    fullDisk.fileSizeLimit = 40000;  // the description alone is over 70 kB

    for (const bool existed : {false, true}) {
        SCOPED_TRACE(existed ? "over a file" : "a new file");
        const std::string copy = In("copy.json");
        if (existed)
            WriteFile(copy, "the old copy");
        struct stat was {};
        ::stat(copy.c_str(), &was);
        auto saved = pagelume::test::RunPagehostAs(
            Home(), {"--plugin", kPlugin, "save", doc, "--copy", copy}, fullDisk);
        EXPECT_EQ(saved.status, 1) << saved.err;
        EXPECT_NE(saved.err.find("cannot write " + copy), std::string::npos) << saved.err;
        EXPECT_EQ(std::count(saved.err.begin(), saved.err.end(), '\n'), 1) << saved.err;
        EXPECT_EQ(saved.out, "");
        if (existed) {
            EXPECT_EQ(ReadFile(copy), "the old copy");
            struct stat is {};
            ::stat(copy.c_str(), &is);
            EXPECT_EQ(is.st_ino, was.st_ino) << "the very file is back";
        } else {
            EXPECT_FALSE(fs::exists(copy)) << ReadFile(copy).size() << " bytes left";
        }
        EXPECT_TRUE(ReadFile(doc) == before) << "the document was written";
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(home.Path()))
            names.push_back(entry.path().filename().string());
        EXPECT_EQ(std::count_if(names.begin(), names.end(),
                                [](const std::string& name) { return name.front() == '.'; }),
                  0)
            << "a temporary or a kept file was left";
        fs::remove(copy);
    }

    auto saved =
        pagelume::test::RunPagehostAs(Home(), {"--plugin", kPlugin, "save", doc}, fullDisk);
    EXPECT_EQ(saved.status, 1) << saved.err;
    EXPECT_NE(ReadFile(doc), before) << "the first write stands";
    auto opened = RunPagehost(Home(), {"xmp", doc});
    EXPECT_EQ(opened.status, 0) << opened.err;
    auto described = RunPagehost(Home(), {"describe", doc});
    EXPECT_NE(described.err.find("holds no description"), std::string::npos) << described.err;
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
