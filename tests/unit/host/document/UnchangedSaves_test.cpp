// A document unchanged since it was opened from a file that is the writer's
// own text for it is saved by copying that file: the same bytes, without
// formatting tens of megabytes of packet again. Anything that could make the
// bytes differ (a file spelt otherwise, an edit, a metadata change, a write
// to the file since) gives a formatted save; and the copy keeps every rule
// of an atomic write.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <exempi/xmp.h>

#include <filesystem>
#include <functional>
#include <string>
#include <system_error>
#include <vector>

#include <nlohmann/json.hpp>

#include "document/DocumentService.h"
#include "document/SerialisedXmp.h"
#include "edit/DocumentEdits.h"
#include "edit/EditCommand.h"
#include "format/DocumentWriter.h"
#include "testing/DocumentBuilder.h"
#include "testing/FaultSwitch.h"
#include "testing/FileCopyWatch.h"
#include "testing/TestHost.h"
#include "unit/host/FileHelpers.h"

namespace pagehost {
namespace {

namespace fs = std::filesystem;
using testing::FileCopyWatch;
using testing::ScopedFault;
using testing::TempDir;
using testing::TestHost;

const char* const kPacket =
    "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF "
    "xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\"><rdf:Description rdf:about=\"\" "
    "xmlns:dc=\"http://purl.org/dc/elements/1.1/\"><dc:format>cr\xC3\xA8me/tea "
    "\"q\"</dc:format></rdf:Description></rdf:RDF></x:xmpmeta>";

Document Model(const std::string& packet) {
    DocumentBuilder builder;
    builder.Story("Caf\xC3\xA9 / bar")
        .Spread(2)
        .TextFrame({36, 36, 300, 200}, 0)
        .OnPage(1)
        .ImageFrame({0, 0, 100, 100}, {"/pictures/a.png"});
    if (!packet.empty())
        builder.Xmp(packet);
    return builder.Build();
}

// The packet as the XMP toolkit writes it: an opening drops the stored text
// of such a packet and saves from the toolkit's serialisation.
std::string ToolkitPacket() {
    const XmpPtr xmp = xmp_new(kPacket, std::char_traits<char>::length(kPacket));
    std::string text = SerialisedXmp(xmp).Text();
    xmp_free(xmp);
    return text;
}

// A host, its documents, and a folder holding the writer's own file of a
// model.
class UnchangedSaves : public ::testing::Test {
protected:
    void Write(const std::string& packet) {
        fModel = Model(packet);
        fOwn = FormatDocument(fModel);
        pagehost_test::writeFile(fFile, fOwn);
    }
    DocumentService& Documents() { return DocumentService::Of(fHost.host()); }

    TempDir fDir;
    fs::path fFile = fDir.Path() / "doc.json";
    TestHost fHost;
    Document fModel;
    std::string fOwn;
};

TEST_F(UnchangedSaves, AreCopiesOfTheFileRead) {
    const std::string toolkitPacket = ToolkitPacket();
    ASSERT_NE(toolkitPacket, kPacket);
    const struct {
        const char* what;
        std::string packet;
    } packets[] = {
        {"no packet", ""},
        {"a packet kept as read", kPacket},
        {"a packet the toolkit wrote", toolkitPacket},
    };
    const struct {
        const char* what;
        SaveMode mode;
        bool kernelCopy;
    } saves[] = {
        {"save", SaveMode::Save, true},
        {"save as", SaveMode::SaveAs, true},
        {"save a copy", SaveMode::SaveACopy, true},
        {"save, read and written", SaveMode::Save, false},
    };
    for (const auto& packet : packets) {
        for (const auto& save : saves) {
            SCOPED_TRACE(std::string(packet.what) + ", " + save.what);
            Write(packet.packet);
            OpenDocument& doc = Documents().Open(fFile);
            const fs::path target = save.mode == SaveMode::Save ? fFile : fDir.Path() / "new.json";
            std::optional<ScopedFault> readAndWrite;
            if (!save.kernelCopy)
                readAndWrite.emplace(faults::kNoKernelCopy);
            FileCopyWatch watch;
            Documents().Save(doc, save.mode, save.mode == SaveMode::Save ? fs::path() : target);
            EXPECT_EQ(watch.Targets(), std::vector<fs::path>{target});
            EXPECT_EQ(pagehost_test::readFile(target), fOwn);
            if (save.mode == SaveMode::Save) {
                // The rename took the file read off its name, which moved
                // its change time: the next save may format, to the same
                // bytes.
                Documents().Save(doc);
                EXPECT_EQ(pagehost_test::readFile(target), fOwn);
            }
            if (save.mode == SaveMode::SaveAs) {
                // The document now saves to its new file, still unchanged.
                Documents().Save(doc);
                EXPECT_EQ(watch.Targets(), (std::vector<fs::path>{target, target}));
                EXPECT_EQ(pagehost_test::readFile(target), fOwn);
            }
            Documents().Close(doc);
            fs::remove(fDir.Path() / "new.json");
            EXPECT_EQ(pagehost_test::entries(fDir.Path()), std::vector<std::string>{"doc.json"});
        }
    }
}

// A file whose text the writer would write otherwise reads to the same
// model, and is saved as the writer writes it.
TEST_F(UnchangedSaves, OfAFileSpeltOtherwiseAreFormatted) {
    Write(kPacket);
    const auto replaced = [&](const std::string& from, const std::string& to) {
        std::string text = fOwn;
        const std::size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return at == std::string::npos ? text : text.replace(at, from.size(), to);
    };
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"another indentation", nlohmann::ordered_json::parse(fOwn).dump(1) + "\n"},
        {"a blank line at the end", fOwn + "\n"},
        {"\\/ in the packet", replaced("me/tea", "me\\/tea")},
        {"\\u00e8 in the packet", replaced("cr\xC3\xA8me", "cr\\u00e8me")},
        {"\\u0022 in the packet", replaced("\\\"q\\\"", "\\u0022q\\\"")},
        {"\\/ in a story", replaced("Caf\xC3\xA9 / bar", "Caf\xC3\xA9 \\/ bar")},
        {"\\u00e9 in a story", replaced("Caf\xC3\xA9", "Caf\\u00e9")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NE(c.text, fOwn);
        pagehost_test::writeFile(fFile, c.text);
        OpenDocument& doc = Documents().Open(fFile);
        FileCopyWatch watch;
        Documents().Save(doc);
        EXPECT_TRUE(watch.Targets().empty());
        EXPECT_EQ(pagehost_test::readFile(fFile), fOwn);
        Documents().Close(doc);
    }
}

// Utimes to a second that the file cannot have had.
void Touch(const fs::path& file) {
    const struct timespec times[2] = {{1000000000, 5}, {1000000000, 5}};
    ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
}

TEST_F(UnchangedSaves, AfterAChangeAreFormatted) {
    // Each change leaves the file the save gives; none leaves the one read.
    const struct {
        const char* what;
        std::function<void(OpenDocument&, const fs::path&)> change;
        std::function<std::string(const std::string& own)> saved;
    } cases[] = {
        {"an edit",
         [](OpenDocument& doc, const fs::path&) {
             ASSERT_EQ(
                 ApplyEdit(doc, [](Document& model) { return InsertText(model, 0, 0, u"New "); }),
                 kSuccess);
         },
         [](const std::string& own) {
             Document model = Model(kPacket);
             model.stories[0].text = u"New " + model.stories[0].text;
             return FormatDocument(model);
         }},
        {"the model changed and rebound",
         [](OpenDocument& doc, const fs::path&) {
             doc.EditModel().spreads[0].pages[0].width = 500;
             doc.Rebind({}, true);
         },
         [](const std::string&) {
             Document model = Model(kPacket);
             model.spreads[0].pages[0].width = 500;
             ComputeGeometry(model);
             return FormatDocument(model);
         }},
        {"a metadata change",
         [](OpenDocument& doc, const fs::path&) {
             ASSERT_TRUE(xmp_set_property(doc.Metadata().Xmp(), "http://purl.org/dc/elements/1.1/",
                                          "format", "text/plain", 0));
             doc.Metadata().MarkXmpChanged();
         },
         [](const std::string&) {
             return std::string();  // the toolkit's; only the copy's absence is told
         }},
        {"other bytes of the same size written to the file",
         [](OpenDocument&, const fs::path& file) {
             std::string text = pagehost_test::readFile(file);
             text.replace(text.find("bar"), 3, "baz");
             pagehost_test::writeFile(file, text);
         },
         [](const std::string& own) { return own; }},
        {"the same bytes written to the file",
         [](OpenDocument&, const fs::path& file) {
             pagehost_test::writeFile(file, pagehost_test::readFile(file));
         },
         [](const std::string& own) { return own; }},
        {"the file touched", [](OpenDocument&, const fs::path& file) { Touch(file); },
         [](const std::string& own) { return own; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Write(kPacket);
        OpenDocument& doc = Documents().Open(fFile);
        c.change(doc, fFile);
        FileCopyWatch watch;
        Documents().Save(doc);
        EXPECT_TRUE(watch.Targets().empty());
        const std::string expected = c.saved(fOwn);
        if (!expected.empty())
            EXPECT_EQ(pagehost_test::readFile(fFile), expected);
        else
            EXPECT_NE(pagehost_test::readFile(fFile), fOwn);
        Documents().Close(doc);
    }
}

// A file found changed once copied (another save renamed its new file over
// it meanwhile) is no copy to keep: the save formats the model instead, to
// the same bytes, and succeeds.
TEST_F(UnchangedSaves, OfAFileReplacedWhileItIsCopiedAreFormatted) {
    Write(kPacket);
    for (const SaveMode mode : {SaveMode::Save, SaveMode::SaveACopy}) {
        SCOPED_TRACE(mode == SaveMode::Save ? "save" : "save a copy");
        const fs::path target = mode == SaveMode::Save ? fFile : fDir.Path() / "copy.json";
        OpenDocument& doc = Documents().Open(fFile);
        FileCopyWatch watch;
        {
            ScopedFault replaced(faults::kCopiedSourceChanges);
            Documents().Save(doc, mode, mode == SaveMode::Save ? fs::path() : target);
        }
        EXPECT_TRUE(watch.Targets().empty());
        EXPECT_EQ(pagehost_test::readFile(target), fOwn);
        Documents().Close(doc);
        fs::remove(fDir.Path() / "copy.json");
        EXPECT_EQ(pagehost_test::entries(fDir.Path()), std::vector<std::string>{"doc.json"});
    }
}

// A crash between the copy and its rename leaves the old target whole; the
// next save removes what it left: the copy, and the old file's second name.
TEST_F(UnchangedSaves, AnInterruptedCopyLeavesTheOldFileWhole) {
    Write(kPacket);
    const fs::path target = fDir.Path() / "old.json";
    pagehost_test::writeFile(target, "the old file");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        OpenDocument& doc = Documents().Open(fFile);
        ScopedFault die(faults::kDieBeforeRename);
        Documents().Save(doc, SaveMode::SaveACopy, target);
        ::_exit(0);  // not reached: the save dies before its rename
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 86) << "the child died where the fault put it";
    EXPECT_EQ(pagehost_test::readFile(target), "the old file");
    EXPECT_EQ(pagehost_test::entries(fDir.Path()).size(), 4u)
        << "the copy, and the old file's second name kept for the save, left behind";

    OpenDocument& doc = Documents().Open(fFile);
    FileCopyWatch watch;
    Documents().Save(doc, SaveMode::SaveACopy, target);
    EXPECT_EQ(watch.Targets(), std::vector<fs::path>{target});
    EXPECT_EQ(pagehost_test::readFile(target), fOwn);
    EXPECT_EQ(pagehost_test::entries(fDir.Path()),
              (std::vector<std::string>{"doc.json", "old.json"}));
}

// A target the user may not write is refused alike, copied or formatted.
TEST_F(UnchangedSaves, ARefusedTargetFailsAsAFormattedSaveFails) {
    Write(kPacket);
    const fs::path target = fDir.Path() / "locked.json";
    pagehost_test::writeFile(target, "locked");
    fs::permissions(target, fs::perms::owner_read);
    const auto message = [&](bool edited) {
        OpenDocument& doc = Documents().Open(fFile);
        if (edited)
            doc.Rebind({}, true);
        FileCopyWatch watch;
        std::string what;
        try {
            Documents().Save(doc, SaveMode::SaveACopy, target);
            ADD_FAILURE() << "saved";
        } catch (const std::system_error& e) {
            what = e.what();
        }
        EXPECT_TRUE(watch.Targets().empty());
        Documents().Close(doc);
        return what;
    };
    const std::string copied = message(false);
    EXPECT_EQ(copied.rfind("cannot write " + target.string() + ": the file is read-only", 0), 0u)
        << copied;
    EXPECT_EQ(message(true), copied);
    EXPECT_EQ(pagehost_test::readFile(target), "locked");
}

}  // namespace
}  // namespace pagehost
