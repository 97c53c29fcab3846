// The plug-in shell as a user meets it through pagehost, for each of the
// three deliverables: the menu actions, the About text of each, the options
// dialog whose choices outlive the host and drive the next save, and save
// without preview by its shortcut, which the user may replace or remove.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>

#include "support/JpegProbe.h"
#include "support/Process.h"
#include "testing/TestHost.h"

namespace fs = std::filesystem;
using pagelume::test::ReadFile;
using pagelume::test::RunPagehost;

namespace {

struct Deliverable {
    const char* name;
    uint32_t prefix;
    const char* aboutKey;
    bool pdf;
};
// Pagelume55 and Pagelume4 share both prefix and aboutKey, so their menu identifiers and workspace
// key are the same; the About test checks that their texts still differ.
const Deliverable kDeliverables[] = {
    {"Pagelume6", 0x193000, "0x193000kQEX5PRVAboutBoxStringKey", true},
    {"Pagelume55", 0xEA500, "0xea500kQEX5PRVAboutBoxStringKey", true},
    {"Pagelume4", 0xEA500, "0xea500kQEX5PRVAboutBoxStringKey", false},
};

// The deliverable's identifier at `offset`, as pagehost prints it.
std::string Id(const Deliverable& d, uint32_t offset) {
    // Sixteen bytes hold "0x", at most eight hex digits of a uint32_t and the terminator, so every
    // sum fits; for example prefix 0x193000 with offset 4 prints "0x193004".
    char text[16];
    std::snprintf(text, sizeof text, "0x%x", d.prefix + offset);
    return text;
}

// Used both to run the action and as the target of --bind, so it must match the path that menu
// list prints exactly.
const char* const kSaveWithoutPreview = "File:Save Without Preview";

// The library file is lib plus the deliverable's name plus .so in the plug-in directory, e.g.
// libPagelume6.so.
std::string Library(const Deliverable& d) {
    return std::string(PAGELUME_PLUGIN_DIR) + "/lib" + d.name + ".so";
}

// The option list as the workspace file stores it: a 32-bit count, then each
// option as a 32-bit count of UTF-16 units and the units, all big-endian.
std::string StoredOptions(const std::vector<std::string>& options) {
    // Worked example: {"150"} gives 00 00 00 01, then 00 00 00 03, then 00 31 00 35 00 30. Each
    // char is widened by a leading zero byte and the count is option.size(), so the encoding
    // matches UTF-16 only for ASCII text.
    std::string bytes;
    // Appends v most significant byte first by shifting 24, 16, 8 and then 0, masking each to one
    // byte.
    auto u32 = [&](uint32_t v) {
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes += static_cast<char>((v >> shift) & 0xFF);
    };
    u32(static_cast<uint32_t>(options.size()));
    for (const std::string& option : options) {
        u32(static_cast<uint32_t>(option.size()));
        for (char c : option) {
            bytes += '\0';
            bytes += c;
        }
    }
    return bytes;
}

// Builds the dialog's expected output in its fixed order; the generate-pdf line appears only for
// deliverables with pdf set, and otherwise generatePdf is ignored.
std::string Shown(const Deliverable& d, const char* resolution, const char* saveXML,
                  const char* generatePdf) {
    std::string text = std::string("resolution: ") + resolution + "\nsave-xml: " + saveXML + "\n";
    if (d.pdf)
        text += std::string("generate-pdf: ") + generatePdf + "\n";
    return text;
}

// Each test runs pagehost as a separate process against one temporary home, so anything expected
// to persist has to pass through files in that home.
class Shell : public ::testing::Test {
protected:
    // A fresh home with a copy of the fixture every_kind and its files.
    void Fresh() {
        // Assigning a new TempDir gives every loop iteration its own home, so workspace.db and
        // shortcuts.json written for one deliverable never reach the next.
        home = std::make_unique<pagehost::testing::TempDir>();
        for (const auto& entry : fs::directory_iterator(PAGELUME_FIXTURES)) {
            // rfind with position 0 is a starts-with test: it copies every_kind.json and every
            // fixture whose name begins every_kind.
            if (entry.path().filename().string().rfind("every_kind", 0) == 0)
                fs::copy_file(entry.path(), home->Path() / entry.path().filename());
        }
        doc = (home->Path() / "every_kind.json").string();
    }
    void SetUp() override { Fresh(); }

    // The --plugin option is put before the command words so that each call loads the given
    // deliverable's library.
    pagelume::test::ProcessResult Run(const Deliverable& d, std::vector<std::string> args) {
        args.insert(args.begin(), {"--plugin", Library(d)});
        return RunPagehost(home->Path().string(), args);
    }
    // Returns the raw bytes, so tests can search for a StoredOptions encoding or compare the whole
    // file to show nothing was stored.
    std::string Workspace() const { return ReadFile((home->Path() / "workspace.db").string()); }
    // A failing xmp run is recorded by EXPECT without stopping the test; the result is true only
    // when lumaInfo1 appears in the output.
    bool HasDescription() {
        const auto r = RunPagehost(home->Path().string(), {"xmp", doc});
        EXPECT_EQ(r.status, 0) << r.err;
        return r.out.find("lumaInfo1") != std::string::npos;
    }

    std::unique_ptr<pagehost::testing::TempDir> home;
    std::string doc;
};

TEST_F(Shell, EachDeliverableListsItsThreeActionsAndShowsItsOwnAboutText) {
    std::map<std::string, std::string> abouts;
    for (const auto& d : kDeliverables) {
        SCOPED_TRACE(d.name);
        Fresh();
        // With no document given, the three actions are listed at offsets 0, 4 and 5 from the
        // prefix; only save without preview is disabled, and it already carries its shortcut.
        const auto list = Run(d, {"menu", "list"});
        ASSERT_EQ(list.status, 0) << list.err;
        EXPECT_EQ(list.out, "Plug-Ins:Pagelume:About Pagelume...\t" + Id(d, 0) +
                                "\tenabled\n"
                                "Plug-Ins:Pagelume:Pagelume Options...\t" +
                                Id(d, 4) +
                                "\tenabled\n"
                                "File:Save Without Preview\t" +
                                Id(d, 5) + "\tdisabled\tCmd+Shift+7\n")
            << "no document: save without preview is disabled, its shortcut installed";

        const auto about = Run(d, {"menu", "run", "Plug-Ins:Pagelume:About Pagelume..."});
        ASSERT_EQ(about.status, 0) << about.err;
        EXPECT_NE(about.err.find(std::string("pagehost: alert: ") + d.name + " stores"),
                  std::string::npos)
            << about.err;
        // If the raw key were in the alert, the string was shown untranslated.
        EXPECT_EQ(about.err.find(d.aboutKey), std::string::npos) << "shown translated";
        // The text is kept so the two deliverables that share a key can be compared once the loop
        // ends.
        abouts[d.name] = about.err;
    }
    EXPECT_NE(abouts["Pagelume55"], abouts["Pagelume4"])
        << "the same key, each deliverable's own text";
}

TEST_F(Shell, TheDialogsChoicesOutliveTheHostAndDriveTheNextSave) {
    for (const auto& d : kDeliverables) {
        SCOPED_TRACE(d.name);
        Fresh();
        std::vector<std::string> args = {"dialog", "--set", "resolution=150", "--set",
                                         "save-xml=on"};
        if (d.pdf)
            args.insert(args.end(), {"--set", "generate-pdf=on"});
        args.push_back("--ok");
        const auto ok = Run(d, args);
        ASSERT_EQ(ok.status, 0) << ok.err;
        // The dialog prints its values before the --set changes apply, so this is the default
        // state: 72, on and off.
        EXPECT_EQ(ok.out, Shown(d, "72", "on", "off")) << "what the dialog showed first";
        // The resolution is stored as its text and switches as true or false; deliverables with
        // pdf store three options, the others two.
        const std::vector<std::string> stored =
            d.pdf ? std::vector<std::string>{"150", "true", "true"}
                  : std::vector<std::string>{"150", "true"};
        // find rather than equality, because the workspace holds other bytes around the option
        // list.
        EXPECT_NE(Workspace().find(StoredOptions(stored)), std::string::npos);

        const auto again = Run(d, {"dialog", "--cancel"});
        ASSERT_EQ(again.status, 0) << again.err;
        // A separate process that cancels prints the values the earlier --ok stored, which shows
        // the choices outlived that host.
        EXPECT_EQ(again.out, Shown(d, "150", "on", "on"));

        ASSERT_EQ(Run(d, {"save", doc}).status, 0);
        const fs::path previews = home->Path() / "previews";
        const auto described =
            RunPagehost(home->Path().string(), {"describe", doc, "--previews", previews.string()});
        ASSERT_EQ(described.status, 0) << described.err;
        EXPECT_NE(described.out.find(d.pdf ? "pdf: yes" : "pdf: no"), std::string::npos)
            << described.out;
        int width = 0, height = 0;
        ASSERT_TRUE(
            pagelume::test::JpegSize(ReadFile((previews / "page-1.jpg").string()), width, height));
        // With integer arithmetic, 612 * 150 / 72 = 1275 and 792 * 150 / 72 = 1650.
        EXPECT_EQ(width, 612 * 150 / 72) << "a letter page at 150 dpi";
        EXPECT_EQ(height, 792 * 150 / 72);
    }
}

TEST_F(Shell, CancelAndWrongAnswersChangeNothing) {
    const Deliverable& d = kDeliverables[0];
    // Storing 150 first gives a baseline that differs from the defaults, so a case that stored
    // anything would show up.
    ASSERT_EQ(Run(d, {"dialog", "--set", "resolution=150", "--ok"}).status, 0);
    const std::string before = Workspace();
    // Status 1 marks a value the dialog refused and status 2 a wrong command line; an empty
    // message is found in any stderr.
    static const struct {
        std::vector<std::string> args;
        int status;
        const char* message;
    } cases[] = {
        {{"dialog", "--set", "resolution=300", "--set", "save-xml=off", "--cancel"}, 0, ""},
        {{"dialog", "--set", "resolution=300", "--set", "save-xml=maybe", "--ok"},
         1,
         "save-xml: expected on or off, got \"maybe\"; the dialog was cancelled"},
        {{"dialog", "--set", "colour=red", "--ok"}, 1, "has no widget \"colour\""},
        {{"dialog", "--set", "resolution", "--ok"}, 2, "--set resolution: expected NAME=VALUE"},
        {{"dialog", "--set", "resolution=300"}, 2, "give --ok or --cancel with --set"},
        {{"dialog"}, 2, "standard input is not a terminal"},
        {{"dialog", "--ok", "--cancel"}, 2, "excludes"},
    };
    for (const auto& c : cases) {
        const auto r = Run(d, c.args);
        // The last argument labels the case in the failure message.
        EXPECT_EQ(r.status, c.status) << c.args.back() << ": " << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        // Checked after every case, including the usage errors that exit with 2.
        EXPECT_EQ(Workspace(), before) << "nothing stored";
    }
    // After all the refused cases, the dialog still shows the stored 150, not the 300 that some
    // cases tried to set.
    EXPECT_EQ(Run(d, {"dialog", "--cancel"}).out, Shown(d, "150", "on", "off"));
}

TEST_F(Shell, TheDialogRefusesAResolutionAtWhichNoPreviewCanBeMade) {
    for (const auto& d : kDeliverables) {
        SCOPED_TRACE(d.name);
        Fresh();
        ASSERT_EQ(Run(d, {"dialog", "--set", "resolution=150", "--ok"}).status, 0);
        const std::string before = Workspace();
        // A word, zero, a negative, nan and a value far above 2400 are each refused with the same
        // alert and leave the workspace untouched.
        for (const char* text : {"abc", "0", "-5", "nan", "1e9"}) {
            SCOPED_TRACE(text);
            const auto r = Run(d, {"dialog", "--set", std::string("resolution=") + text, "--ok"});
            EXPECT_EQ(r.status, 1) << r.err;
            EXPECT_NE(r.err.find("pagehost: alert: The resolution must be a number from 1 to 2400"),
                      std::string::npos)
                << r.err;
            EXPECT_NE(r.err.find("refused the value of resolution"), std::string::npos) << r.err;
            EXPECT_EQ(Workspace(), before) << "nothing stored";
        }
        EXPECT_EQ(Run(d, {"dialog", "--cancel"}).out, Shown(d, "150", "on", "off"));
    }
}

// An older session stored any text the dialog was given; such a resolution
// counts as missing: the default is written back and the save has previews.
TEST_F(Shell, AStoredResolutionThatIsNoneGivesWayToTheDefault) {
    for (const auto& d : kDeliverables) {
        SCOPED_TRACE(d.name);
        Fresh();
        // The stored resolution is not a number; the save must treat it as missing.
        const std::vector<std::string> old = {"high", "true"};
        const std::string entry = StoredOptions(old);
        // The file is the text PHWS, two 32-bit words of 1, the option key at prefix plus 8, and
        // the entry's byte length, all big-endian like StoredOptions, followed by the entry
        // itself.
        std::string file = "PHWS";
        auto u32 = [&](uint32_t v) {
            for (int shift = 24; shift >= 0; shift -= 8)
                file += static_cast<char>((v >> shift) & 0xFF);
        };
        u32(1);
        u32(1);
        u32(d.prefix + 8);
        u32(static_cast<uint32_t>(entry.size()));
        file += entry;
        {
            // The inner block closes the stream, flushing the file before pagehost reads it.
            std::ofstream out(home->Path() / "workspace.db", std::ios::binary);
            out << file;
        }
        const auto save = Run(d, {"save", doc});
        ASSERT_EQ(save.status, 0) << save.err;
        // The default 72 is written back in place of "high", the stored true is kept, and
        // generate-pdf falls back to false.
        const std::vector<std::string> stored =
            d.pdf ? std::vector<std::string>{"72", "true", "false"}
                  : std::vector<std::string>{"72", "true"};
        EXPECT_NE(Workspace().find(StoredOptions(stored)), std::string::npos);
        const fs::path previews = home->Path() / "previews";
        const auto described =
            RunPagehost(home->Path().string(), {"describe", doc, "--previews", previews.string()});
        ASSERT_EQ(described.status, 0) << described.err;
        int width = 0, height = 0;
        ASSERT_TRUE(
            pagelume::test::JpegSize(ReadFile((previews / "page-1.jpg").string()), width, height));
        // At 72 dpi a preview pixel is one point, so the width equals the page's 612.
        EXPECT_EQ(width, 612) << "a letter page at 72 dpi";
    }
}

TEST_F(Shell, TheShortcutSavesWithoutADescriptionAndRemovesTheOneStoredBefore) {
    for (const auto& d : kDeliverables) {
        SCOPED_TRACE(d.name);
        Fresh();
        // An ordinary save first, so there is a stored description for the shortcut to remove.
        ASSERT_EQ(Run(d, {"save", doc}).status, 0);
        ASSERT_TRUE(HasDescription()) << "an ordinary save stores one";
        // Pressing the shortcut with a document runs save without preview on it.
        const auto key = Run(d, {"key", "Cmd+Shift+7", doc});
        ASSERT_EQ(key.status, 0) << key.err;
        EXPECT_FALSE(HasDescription());
        const auto menu = Run(d, {"menu", "run", kSaveWithoutPreview, doc});
        ASSERT_EQ(menu.status, 0) << menu.err;
        EXPECT_FALSE(HasDescription());
        // A plain save after it stores the description again, so the without-preview choice held
        // only for that one save.
        ASSERT_EQ(Run(d, {"save", doc}).status, 0);
        EXPECT_TRUE(HasDescription()) << "the flag is down again for the next save";
    }
}

TEST_F(Shell, WithoutAFrontDocumentSaveWithoutPreviewIsDisabled) {
    // Compared at the end to show neither refused command wrote the fixture document.
    const auto before = fs::last_write_time(doc);
    // No document is given, so the action is disabled and the key fails with status 1.
    const auto key = Run(kDeliverables[0], {"key", "Cmd+Shift+7"});
    EXPECT_EQ(key.status, 1);
    EXPECT_NE(key.err.find("Cmd+Shift+7: the menu item \"File:Save Without Preview\" is disabled"),
              std::string::npos)
        << key.err;
    const auto menu = Run(kDeliverables[0], {"menu", "run", kSaveWithoutPreview});
    EXPECT_EQ(menu.status, 1);
    EXPECT_EQ(fs::last_write_time(doc), before);
}

// A save without preview that cannot write the document was not done: the
// command fails with the host's one line, and the document stays as it was.
TEST_F(Shell, ASaveWithoutPreviewThatCannotWriteTheDocumentFailsTheCommand) {
    const Deliverable& d = kDeliverables[0];
    // The first save stores the description; the read-only snapshot is taken after it, so only the
    // commands under test could change the file.
    ASSERT_EQ(Run(d, {"save", doc}).status, 0);
    const std::string before = ReadFile(doc);
    // The writer refuses a file without a write bit, even for root.
    fs::permissions(doc, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    // Both ways to reach save without preview must fail the same way.
    const std::vector<std::string> commands[] = {
        {"key", "Cmd+Shift+7", doc},
        {"menu", "run", kSaveWithoutPreview, doc},
    };
    for (const auto& command : commands) {
        SCOPED_TRACE(command[0]);
        const auto r = Run(d, command);
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find("save failed: cannot write " + doc + ": the file is read-only"),
                  std::string::npos)
            << r.err;
        // Exactly one newline means the host printed a single line and nothing else.
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_EQ(ReadFile(doc), before);
    }
}

// A shortcut that the shortcuts file cannot keep would be gone in the next
// session: binding or unbinding it fails with one line, and the file keeps
// what it held.
TEST_F(Shell, AShortcutThatCannotBeStoredFailsTheCommand) {
    const Deliverable& d = kDeliverables[0];
    // Listing the menu makes the plug-in install its shortcut into shortcuts.json, which the next
    // assertion reads.
    ASSERT_EQ(Run(d, {"menu", "list"}).status, 0);  // the plug-in gives Cmd+Shift+7
    const std::string shortcuts = (home->Path() / "shortcuts.json").string();
    const std::string before = ReadFile(shortcuts);
    ASSERT_NE(before.find("Cmd+Shift+7"), std::string::npos) << before;
    // With the file read-only, both binding and unbinding must fail and leave its bytes unchanged.
    fs::permissions(shortcuts,
                    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const std::vector<std::string> commands[] = {
        {"key", "Cmd+Opt+S", "--bind", kSaveWithoutPreview},
        {"key", "Cmd+Shift+7", "--unbind"},
    };
    for (const auto& command : commands) {
        SCOPED_TRACE(command.back());
        const auto r = Run(d, command);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, "") << "nothing is said to be bound";
        EXPECT_NE(r.err.find("cannot write " + shortcuts + ": the file is read-only"),
                  std::string::npos)
            << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_EQ(ReadFile(shortcuts), before);
    }
}

TEST_F(Shell, TheUsersShortcutStaysAndARemovedOneComesBack) {
    const Deliverable& d = kDeliverables[0];
    ASSERT_EQ(Run(d, {"menu", "list"}).status, 0);
    // The user replaces the shortcut; the plug-in leaves the replacement alone.
    ASSERT_EQ(Run(d, {"key", "Cmd+Opt+S", "--bind", kSaveWithoutPreview}).status, 0);
    ASSERT_EQ(Run(d, {"save", doc}).status, 0);
    // The listing shows the user's replacement after the disabled state, even after the plug-in
    // loaded again for the save.
    EXPECT_NE(Run(d, {"menu", "list"}).out.find("disabled\tCmd+Opt+S\n"), std::string::npos);
    // The plug-in did not restore its own shortcut while the user's replacement stands.
    const auto old = Run(d, {"key", "Cmd+Shift+7", doc});
    EXPECT_EQ(old.status, 1);
    EXPECT_NE(old.err.find("no action has the shortcut Cmd+Shift+7"), std::string::npos);
    EXPECT_TRUE(HasDescription()) << "the old shortcut saved nothing";
    // The replacement runs the action: the description stored by the earlier save is gone.
    ASSERT_EQ(Run(d, {"key", "Cmd+Opt+S", doc}).status, 0);
    EXPECT_FALSE(HasDescription());

    // The user removes it; the next session gives the action Cmd+Shift+7 again.
    ASSERT_EQ(Run(d, {"key", "Cmd+Opt+S", "--unbind"}).status, 0);
    // Unbinding leaves an empty shortcuts list in the file.
    EXPECT_NE(ReadFile((home->Path() / "shortcuts.json").string()).find("\"shortcuts\": []"),
              std::string::npos);
    // With the list empty, the next session installs Cmd+Shift+7 again.
    EXPECT_NE(Run(d, {"menu", "list"}).out.find("disabled\tCmd+Shift+7\n"), std::string::npos);
}

TEST_F(Shell, WrongMenuPathsAndShortcutsAreNamed) {
    static const struct {
        std::vector<std::string> args;
        int status;
        const char* message;
    } cases[] = {
        {{"menu", "run", "File:Save"}, 1, "no menu item \"File:Save\""},
        {{"menu"}, 2, ""},
        {{"key", "Cmd+Shift+"}, 2, "\"Cmd+Shift+\" is not a shortcut: no key after the last +"},
        {{"key", "Cmd+Shift+9"}, 1, "no action has the shortcut Cmd+Shift+9"},
        {{"key", "Cmd+Shift+9", "--unbind"}, 1, "no action has the shortcut Cmd+Shift+9"},
        {{"key", "Cmd+Shift+9", "--bind", "File:Save"}, 1, "no menu item \"File:Save\""},
        {{"dialog", "--menu", "File:Save Without Preview", "--cancel"},
         1,
         "the menu item \"File:Save Without Preview\" is disabled"},
    };
    for (const auto& c : cases) {
        const auto r = Run(kDeliverables[0], c.args);
        // The last argument labels the case, as in the dialog cases above.
        EXPECT_EQ(r.status, c.status) << c.args.back() << ": " << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
}

}  // namespace
