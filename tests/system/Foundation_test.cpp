// The host's plug-in road end to end with the test plug-in: loading and its
// refusals, signals around a save, the document round trip and the
// workspace's persistence across host sessions.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "format/DocumentReader.h"
#include "support/Process.h"
#include "testing/TestHost.h"

namespace fs = std::filesystem;
using pagelume::test::ReadFile;
using pagelume::test::RunPagehost;
using pagelume::test::WriteFile;

namespace {

const std::string kTestPlugin = std::string(PAGELUME_PLUGIN_DIR) + "/libTestPlugin.so";
const std::string kFixture = std::string(PAGELUME_FIXTURES) + "/every_kind.json";

class Foundation : public ::testing::Test {
protected:
    void SetUp() override {
        for (const auto& entry : fs::directory_iterator(PAGELUME_FIXTURES)) {
            // rfind with a start position of 0 checks for a prefix only, so every fixture whose
            // name begins with "every_kind" is copied: the document and its linked files.
            if (entry.path().filename().string().rfind("every_kind", 0) == 0) {
                fs::copy_file(entry.path(), home.Path() / entry.path().filename());
            }
        }
        doc = (home.Path() / "every_kind.json").string();
    }
    std::string Home() const { return home.Path().string(); }
    // Returns each line of signals.log cut at its first space, so "0xe10 count=3" becomes "0xe10".
    // If the log does not exist the stream fails and the list comes back empty.
    std::vector<std::string> Signals() const {
        std::vector<std::string> lines;
        std::ifstream in(home.Path() / "signals.log");
        for (std::string line; std::getline(in, line);)
            lines.push_back(line.substr(0, line.find(' ')));
        return lines;
    }

    pagehost::testing::TempDir home;
    std::string doc;
};

TEST_F(Foundation, ListsThePluginsImplementationsAndClasses) {
    auto r = RunPagehost(Home(), {"--plugin", kTestPlugin, "plugins"});
    ASSERT_EQ(r.status, 0) << r.err;
    // The listing prints IDs in lowercase hex, even though the resource files write them as
    // "0x7A000".
    EXPECT_NE(r.out.find("plug-in TestPlugin 0x7a000"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("implementation 0x7a003 (persistent)"), std::string::npos);
    EXPECT_NE(r.out.find("class 0x7a000 kTestResponderServiceBoss"), std::string::npos);
    EXPECT_NE(r.out.find("add-in to 0xf0003 kWorkspaceBoss"), std::string::npos);
}

TEST_F(Foundation, RefusesBrokenPluginsWithOneMessage) {
    const fs::path dir = home.Path() / "plugins";
    fs::create_directories(dir);
    const std::string testRsrc =
        ReadFile(std::string(PAGELUME_PLUGIN_DIR) + "/TestPlugin.rsrc.json");
    // Copies the test plug-in's library under a new name and writes a resource file only when rsrc
    // is non-empty; an empty rsrc gives the "missing resource file" case.
    auto plugin = [&](const std::string& name, const std::string& rsrc, bool library = true) {
        const fs::path lib = dir / ("lib" + name + ".so");
        if (library)
            fs::copy_file(kTestPlugin, lib, fs::copy_options::overwrite_existing);
        if (!rsrc.empty())
            WriteFile((dir / (name + ".rsrc.json")).string(), rsrc);
        return lib.string();
    };
    // Changes the first occurrence only. The text must contain from: if find returns npos,
    // std::string::replace throws std::out_of_range.
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string text = testRsrc;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    const fs::path noEntry = dir / "libNoEntry.so";
    fs::copy_file(NOENTRY_PLUGIN, noEntry);
    // A minimal but valid resource file, so the missing GetPlugIn symbol is the only fault this
    // library has.
    WriteFile((dir / "NoEntry.rsrc.json").string(),
              R"({"format":"pagehost-resources/1","plugin":{"name":"NoEntry","id":"0x7B000"}})");

    static const struct {
        const char* name;
        std::vector<std::string> plugins;
        const char* message;
    } cases[] = {
        {"missing library", {(dir / "libAbsent.so").string()}, "no such plug-in library"},
        {"no entry point", {noEntry.string()}, "has no GetPlugIn entry point"},
        {"missing resource file", {plugin("NoRsrc", "")}, "cannot open the resource file"},
        {"malformed resource file", {plugin("Bad", "{ not json")}, "not valid JSON"},
        {"bad field",
         {plugin("BadField", replaced("\"0x7A001\"", "\"zz\""))},
         "classes[0].interfaces[0].impl"},
        {"unknown implementation",
         {plugin("Unknown", replaced("\"0x7A002\"", "\"0x7A0FF\""))},
         "names unknown implementation ID 0x7a0ff"},
        {"duplicate implementation",
         {kTestPlugin, plugin("Twin", replaced("\"id\": \"0x7A000\" }", "\"id\": \"0x7C000\" }"))},
         "duplicate implementation ID 0x7a00"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args;
        for (const auto& p : c.plugins)
            args.insert(args.end(), {"--plugin", p});
        args.push_back("plugins");
        auto r = RunPagehost(Home(), args);
        EXPECT_EQ(r.status, 1) << c.name;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.name << ": " << r.err;
        // The first newline must be the last character, so stderr holds exactly one line ending in
        // a newline.
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << c.name << ": one line: " << r.err;
        EXPECT_EQ(r.out, "") << c.name << ": nothing registered, nothing listed";
    }
}

TEST_F(Foundation, SaveDeliversBeforeThenAfterAndKeepsTheModel) {
    const pagehost::Document before = pagehost::readDocumentFile(doc);
    auto r = RunPagehost(Home(), {"--plugin", kTestPlugin, "save", doc});
    ASSERT_EQ(r.status, 0) << r.err;
    // One save delivers five signals in this order. The document is compared after parsing, so the
    // model must be unchanged, not necessarily every byte of the file.
    EXPECT_EQ(Signals(), (std::vector<std::string>{"0xe0f", "0xe11", "0xe10", "0xe19", "0xe1a"}));
    EXPECT_EQ(pagehost::readDocumentFile(doc), before);

    auto xmp = RunPagehost(Home(), {"xmp", doc});
    ASSERT_EQ(xmp.status, 0) << xmp.err;
    EXPECT_FALSE(before.xmp.empty());
    EXPECT_EQ(xmp.out, before.xmp) << "the packet round-trips byte for byte";
}

TEST_F(Foundation, SaveAsAndSaveACopyDeliverTheirOwnServices) {
    const std::string as = (home.Path() / "moved.json").string();
    const std::string copy = (home.Path() / "copy.json").string();
    ASSERT_EQ(RunPagehost(Home(), {"--plugin", kTestPlugin, "save", doc, "--as", as}).status, 0);
    ASSERT_EQ(RunPagehost(Home(), {"--plugin", kTestPlugin, "save", doc, "--copy", copy}).status,
              0);
    // Save-as delivers 0xe13 and 0xe12 where a plain save delivers 0xe11 and 0xe10, and a copy
    // delivers only the three signals that are common to every save.
    EXPECT_EQ(Signals(), (std::vector<std::string>{"0xe0f", "0xe13", "0xe12", "0xe19", "0xe1a",  //
                                                   "0xe0f", "0xe19", "0xe1a"}))
        << "the test plug-in subscribes to neither save-a-copy service";
    EXPECT_TRUE(fs::exists(as));
    EXPECT_TRUE(fs::exists(copy));
    // Asking for --as and --copy together is misuse, with exit status 2.
    EXPECT_EQ(RunPagehost(Home(), {"save", doc, "--as", as, "--copy", copy}).status, 2);
}

TEST_F(Foundation, WorkspaceStateSurvivesARestart) {
    for (int i = 1; i <= 3; ++i) {
        ASSERT_EQ(RunPagehost(Home(), {"--plugin", kTestPlugin, "save", doc}).status, 0);
    }
    const std::string log = ReadFile((home.Path() / "signals.log").string());
    // Three separate host processes were run, so count=3 shows that the workspace's count was read
    // back from workspace.db each time.
    EXPECT_NE(log.find("0xe10 count=3"), std::string::npos) << log;
    EXPECT_TRUE(fs::exists(home.Path() / "workspace.db"));
}

TEST_F(Foundation, InvalidDocumentIsNamedByItsPathAndNothingIsWritten) {
    std::string text = ReadFile(doc);
    const std::string bad = (home.Path() / "bad.json").string();
    // Replaces the 9-character "spreads" key, so "spreads": [...] becomes "spreads": 7, "unused":
    // [...]: spreads gets the wrong type and the original list sits under an extra key.
    text.replace(text.find("\"spreads\""), 9, "\"spreads\": 7, \"unused\"");
    WriteFile(bad, text);
    auto r = RunPagehost(Home(), {"--plugin", kTestPlugin, "save", bad});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("pagehost: "), std::string::npos);
    EXPECT_EQ(ReadFile(bad), text) << "a refused document is left as it was";
    EXPECT_FALSE(fs::exists(home.Path() / "signals.log")) << "nothing reached the plug-in";
}

TEST_F(Foundation, MisuseExitsWithTwo) {
    EXPECT_EQ(RunPagehost(Home(), {}).status, 2);
    EXPECT_EQ(RunPagehost(Home(), {"frobnicate"}).status, 2);
    EXPECT_EQ(RunPagehost(Home(), {"save"}).status, 2);
    EXPECT_EQ(RunPagehost(Home(), {"--help"}).status, 0);
}

TEST_F(Foundation, RunExecutesSeveralCommandsInOneSession) {
    const std::string script = (home.Path() / "script.txt").string();
    // The script mixes a comment, a blank line, and a quoted and an unquoted path; the 10 signals
    // expected below are five for each save.
    WriteFile(script, "# two saves, one host\nsave \"" + doc + "\"\n\nsave " + doc + "\n");
    auto r = RunPagehost(Home(), {"--plugin", kTestPlugin, "run", script});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(Signals().size(), 10u);
    WriteFile(script, "save /nonexistent/doc.json\nsave " + doc + "\n");
    r = RunPagehost(Home(), {"--plugin", kTestPlugin, "run", script});
    EXPECT_EQ(r.status, 1);
    // The first line fails, so the second save never runs and the log still holds the 10 signals
    // of the earlier run.
    EXPECT_EQ(Signals().size(), 10u) << "the script stops at the failing line";
}

}  // namespace
