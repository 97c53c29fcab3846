// `pagehost` as a newcomer meets it: its version and help, commands it does
// not know, global options after the command, listings without a plug-in, a
// --plugin path that names no library, what a save shows while it works (on
// a terminal only) and says it stored, options that cannot be stored, a
// workspace file that is a named pipe, and faults of the user's input told
// as plain errors that name the file.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/FifoWatch.h"
#include "support/Process.h"
#include "testing/TestHost.h"

namespace fs = std::filesystem;
using pagelume::test::ProcessResult;
using pagelume::test::ProcessSetting;
using pagelume::test::ReadFile;
using pagelume::test::RunPagehost;
using pagelume::test::RunPagehostAs;
using pagelume::test::WriteFile;

namespace {

// The Pagelume6 plug-in library from the build's plug-in folder, which most tests load with
// --plugin.
const std::string kPagelume6 = std::string(PAGELUME_PLUGIN_DIR) + "/libPagelume6.so";

// Everything before the first newline; text without a newline comes back whole, because npos takes
// the rest.
std::string FirstLine(const std::string& text) {
    return text.substr(0, text.find('\n'));
}

// Counts newline characters, so a last line without '\n' is not counted: "a\nb" gives 1.
size_t Lines(const std::string& text) {
    size_t lines = 0;
    for (char c : text)
        lines += c == '\n';
    return lines;
}

class CommandLine : public ::testing::Test {
protected:
    // Copies each fixture whose name starts with three_pages into the fresh home, so every test
    // starts from the same document and with no workspace.
    void SetUp() override {
        for (const auto& entry : fs::directory_iterator(PAGELUME_FIXTURES)) {
            // rfind from position 0 can match only at the start; the tests use it throughout as a
            // prefix check.
            if (entry.path().filename().string().rfind("three_pages", 0) == 0)
                fs::copy_file(entry.path(), home.Path() / entry.path().filename());
        }
        doc = In("three_pages.json");
    }
    std::string Home() const { return home.Path().string(); }
    std::string In(const std::string& name) const { return (home.Path() / name).string(); }
    // Runs pagehost with this test's temporary folder as PAGEHOST_HOME.
    ProcessResult Run(const std::vector<std::string>& args) { return RunPagehost(Home(), args); }

    pagehost::testing::TempDir home;
    std::string doc;
};

TEST_F(CommandLine, SaysItsVersionAndItsCommandsAndNamesACommandItDoesNotKnow) {
    const auto version = Run({"--version"});
    EXPECT_EQ(version.status, 0) << version.err;
    // "pagehost " is 9 characters, so the character at index 9 must be the first digit of the
    // version.
    EXPECT_EQ(version.out.rfind("pagehost ", 0), 0u) << version.out;
    EXPECT_TRUE(version.out.size() > 9 && std::isdigit(static_cast<unsigned char>(version.out[9])))
        << version.out;

    const auto help = Run({"help"});
    EXPECT_EQ(help.status, 0) << help.err;
    // Each command sits on its own line, indented by two blanks and followed by a blank.
    for (const char* command :
         {"save", "describe", "xmp", "run", "plugins", "menu", "key", "dialog", "help"})
        EXPECT_NE(help.out.find("\n  " + std::string(command) + " "), std::string::npos)
            << command << " in\n"
            << help.out;
    EXPECT_NE(help.out.find("Exit status: 0 on success, 1 on failure"), std::string::npos);
    const auto helpSave = Run({"help", "save"});
    EXPECT_EQ(helpSave.status, 0);
    EXPECT_NE(helpSave.out.find("Usage: pagehost save"), std::string::npos) << helpSave.out;

    static const struct {
        std::vector<std::string> args;
        const char* firstLine;
    } misuses[] = {
        {{"nosuch"}, "pagehost: unknown command \"nosuch\" (pagehost help lists the commands)"},
        {{"--home", "somewhere", "nosuch", "doc.json"}, "pagehost: unknown command \"nosuch\""},
        {{"help", "nosuch"}, "pagehost: unknown command \"nosuch\""},
        {{}, "pagehost: no command given (pagehost help lists the commands)"},
        {{"save"}, "pagehost: save: DOC is required"},
    };
    for (const auto& m : misuses) {
        const auto r = Run(m.args);
        // Misuse exits with 2, unlike the failures in the other tests, which exit with 1, and
        // prints nothing on standard output.
        EXPECT_EQ(r.status, 2) << m.firstLine;
        EXPECT_EQ(FirstLine(r.err).rfind(m.firstLine, 0), 0u) << r.err;
        EXPECT_EQ(r.out, "");
    }
}

TEST_F(CommandLine, TakesTheGlobalOptionsAfterTheCommandToo) {
    const std::string elsewhere = In("elsewhere");
    // The global options come after the command and its document. The xmp read below shows that
    // the plug-in ran, and the database in elsewhere shows that --home overrode PAGEHOST_HOME.
    const auto saved = Run({"save", doc, "--plugin", kPagelume6, "--home", elsewhere});
    ASSERT_EQ(saved.status, 0) << saved.err;
    EXPECT_NE(Run({"xmp", doc}).out.find("lumaInfo1"), std::string::npos) << "the plug-in saved";
    EXPECT_TRUE(fs::exists(fs::path(elsewhere) / "workspace.db")) << "--home was taken";

    const auto plugins = Run({"plugins", "--plugin", kPagelume6});
    EXPECT_EQ(plugins.status, 0) << plugins.err;
    EXPECT_EQ(plugins.out.rfind("plug-in Pagelume6 0x193000", 0), 0u) << plugins.out;
    const auto menus = Run({"menu", "list", "--plugin", kPagelume6});
    EXPECT_EQ(menus.status, 0) << menus.err;
    EXPECT_EQ(FirstLine(menus.out).rfind("Plug-Ins:Pagelume:About Pagelume...\t", 0), 0u);
}

TEST_F(CommandLine, WithoutAPlugInTheListingsSaySoAndHowToLoadOne) {
    for (const auto& args : {std::vector<std::string>{"plugins"}, {"menu", "list"}}) {
        const auto r = Run(args);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, "") << "nothing for a script to read";
        EXPECT_EQ(Lines(r.err), 1u) << r.err;
        EXPECT_EQ(r.err.rfind("pagehost: no plug-in is loaded, so ", 0), 0u) << r.err;
        EXPECT_NE(r.err.find("load one with --plugin, as in: pagehost --plugin "),
                  std::string::npos)
            << r.err;
        EXPECT_NE(r.err.find("libPagelume6.so " + args.front()), std::string::npos)
            << "a library built beside this pagehost: " << r.err;
    }
    // A dialog, unlike a listing, cannot go on without a plug-in, so it exits with 1.
    const auto dialog = Run({"dialog", "--cancel"});
    EXPECT_EQ(dialog.status, 1);
    EXPECT_EQ(dialog.err.rfind("pagehost: no plug-in is loaded, so there is no dialog", 0), 0u)
        << dialog.err;
}

TEST_F(CommandLine, APlugInPathThatNamesNoLibrarySaysThatALibraryIsExpected) {
    // An empty folder, a text file named like a library, the plug-in's resource file and an absent
    // path each get their own one-line message.
    const fs::path folder = home.Path() / "plugins";
    fs::create_directories(folder);
    const std::string text = In("notes.so");
    WriteFile(text, "not a library\n");
    const std::string resources = std::string(PAGELUME_PLUGIN_DIR) + "/Pagelume6.rsrc.json";
    static const std::string kLibrary = "a shared library such as libPagelume6.so";
    const struct {
        std::string path;
        std::string message;
    } cases[] = {
        {resources, resources + ": a plug-in's resource file, not its library (--plugin takes " +
                        kPagelume6 + ")"},
        {text, text + ": not a plug-in library (--plugin takes " + kLibrary + ")"},
        {folder.string(), folder.string() + ": a folder, not a plug-in library"},
        {In("absent.so"), In("absent.so") + ": no such plug-in library"},
    };
    for (const auto& c : cases) {
        const auto r = Run({"--plugin", c.path, "plugins"});
        EXPECT_EQ(r.status, 1) << c.path;
        EXPECT_EQ(Lines(r.err), 1u) << r.err;
        EXPECT_EQ(r.err.rfind("pagehost: " + c.message, 0), 0u) << r.err;
        EXPECT_EQ(r.out, "");
    }
}

TEST_F(CommandLine, ASaveShowsItsPagesOnATerminalOnlyAndThenSaysWhatItStored) {
    // Turning PDF generation on first makes the save run both phases: previews, then the PDF
    // export.
    ASSERT_EQ(Run({"--plugin", kPagelume6, "dialog", "--set", "generate-pdf=on", "--ok"}).status,
              0);
    ProcessSetting terminal;
    terminal.errIsTerminal = true;
    const auto shown = RunPagehostAs(Home(), {"--plugin", kPagelume6, "save", doc}, terminal);
    ASSERT_EQ(shown.status, 0) << shown.err;
    // at moves forward to each match, so the steps must appear in this order. A missing step
    // leaves at where it was, so the later steps are still searched.
    size_t at = 0;
    for (const char* step :
         {"rendering page previews: page 1 of 3", "rendering page previews: page 2 of 3",
          "rendering page previews: page 3 of 3", "exporting the PDF: page 1 of 3",
          "exporting the PDF: page 3 of 3"}) {
        const size_t found = shown.err.find(step, at);
        EXPECT_NE(found, std::string::npos) << step << " after " << at << " in " << shown.err;
        at = found == std::string::npos ? at : found;
    }
    // On a terminal the progress line is redrawn with '\r', never '\n'; this check depends on the
    // terminal's output processing being off.
    EXPECT_EQ(shown.err.find('\n'), std::string::npos) << "one line, redrawn: " << shown.err;
    ASSERT_FALSE(shown.err.empty());
    EXPECT_EQ(shown.err.back(), '\r') << "the line is cleared at the end";

    const std::string stored = doc + ": description stored: ";
    EXPECT_EQ(shown.out.rfind(stored, 0), 0u) << shown.out;
    EXPECT_NE(shown.out.find(" bytes in "), std::string::npos) << shown.out;
    EXPECT_NE(shown.out.find(" pieces; 3 pages, 3 images, 1 text frame, with a PDF\n"),
              std::string::npos)
        << shown.out;
    EXPECT_EQ(Lines(shown.out), 1u);

    // On a pipe: no progress at all; the same line on standard output.
    const auto piped = RunPagehostAs(Home(), {"--plugin", kPagelume6, "save", doc}, {});
    ASSERT_EQ(piped.status, 0) << piped.err;
    EXPECT_EQ(piped.err, "");
    EXPECT_EQ(piped.out, shown.out);

    // No description written, no line: without the plug-in, and with the
    // description turned off (which removes it).
    EXPECT_EQ(Run({"save", doc}).out, "");
    // With save-xml=off stored in the workspace, the next save writes no description and prints
    // nothing.
    ASSERT_EQ(Run({"--plugin", kPagelume6, "dialog", "--set", "save-xml=off", "--ok"}).status, 0);
    const auto off = Run({"--plugin", kPagelume6, "save", doc});
    EXPECT_EQ(off.status, 0) << off.err;
    EXPECT_EQ(off.out, "");
}

TEST_F(CommandLine, OptionsThatCannotBeStoredFailTheDialogWithOneLine) {
    // A first session stores the defaults and the plug-in's shortcut.
    ASSERT_EQ(Run({"--plugin", kPagelume6, "dialog", "--cancel"}).status, 0);
    const std::string workspace = In("workspace.db");
    const std::string before = ReadFile(workspace);
    ASSERT_FALSE(before.empty());

    // Then the disk is full: no file may grow past a few bytes.
    ProcessSetting full;
    // With an 8-byte limit, writing the new options to the workspace fails with EFBIG, which the
    // message must report as "File too large".
    full.fileSizeLimit = 8;
    const auto r = RunPagehostAs(
        Home(), {"--plugin", kPagelume6, "dialog", "--set", "resolution=150", "--ok"}, full);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(Lines(r.err), 1u) << "not one warning per transaction: " << r.err;
    EXPECT_EQ(r.err.rfind("pagehost: the options were not stored: cannot write " + workspace, 0),
              0u)
        << r.err;
    EXPECT_NE(r.err.find("File too large"), std::string::npos) << r.err;
    // The failed write leaves the earlier file byte for byte, and the next session still shows the
    // stored resolution of 72, not 150.
    EXPECT_EQ(ReadFile(workspace), before) << "the stored options are kept";

    const auto again = Run({"--plugin", kPagelume6, "dialog", "--cancel"});
    EXPECT_EQ(FirstLine(again.out), "resolution: 72");

    // A folder where the workspace file should be can be neither read nor
    // replaced: both faults name it, once each.
    fs::remove(workspace);
    fs::create_directories(fs::path(workspace) / "inside");
    const auto folder = Run({"--plugin", kPagelume6, "dialog", "--set", "resolution=150", "--ok"});
    EXPECT_EQ(folder.status, 1);
    // Two lines: first the read fault with a fresh start, then the write fault.
    EXPECT_EQ(Lines(folder.err), 2u) << folder.err;
    EXPECT_EQ(FirstLine(folder.err), "pagehost: cannot read " + workspace +
                                         ": it is a folder, not a regular file; starting with a "
                                         "fresh workspace");
    EXPECT_NE(folder.err.find("\npagehost: the options were not stored: cannot write " + workspace),
              std::string::npos)
        << folder.err;
}

// A named pipe where the workspace file should be is told in one line and
// never opened: the host does not wait for a writer that may never come, and
// goes on with the options' defaults.
TEST_F(CommandLine, APipeAsTheWorkspaceIsToldInOneLineAndNeverWaitedOn) {
    const std::string workspace = In("workspace.db");
    // The watched pipe sits at the workspace path for the whole test and records whether anything
    // opens it.
    const pagelume::test::FifoWatch pipe(workspace);
    // --home here repeats what Run already sets through PAGEHOST_HOME.
    const auto menus = Run({"--home", Home(), "--plugin", kPagelume6, "menu", "list"});
    EXPECT_EQ(menus.status, 0) << menus.err;
    EXPECT_EQ(menus.err, "pagehost: cannot read " + workspace +
                             ": it is a named pipe, not a regular file; starting with a fresh "
                             "workspace\n");
    EXPECT_NE(menus.out.find("Plug-Ins:Pagelume:Pagelume Options..."), std::string::npos)
        << menus.out;
    const auto options = Run({"--home", Home(), "--plugin", kPagelume6, "dialog", "--cancel"});
    EXPECT_EQ(FirstLine(options.out), "resolution: 72") << options.err;
    EXPECT_FALSE(pipe.Opened()) << "the pipe was opened";
    // Afterwards the path is still a pipe: the host neither opened it nor replaced it.
    EXPECT_EQ(fs::status(workspace).type(), fs::file_type::fifo);
}

TEST_F(CommandLine, FaultsOfTheUsersInputArePlainErrorsThatNameTheFile) {
    const std::string malformed = In("malformed.json");
    std::string text = ReadFile(doc);
    // Replaces the 12 characters of the first width entry with a negative width, so that is the
    // only field the host can fault.
    text.replace(text.find("\"width\": 612"), 12, "\"width\": -1");
    WriteFile(malformed, text);
    const std::string plain = In("plain.json");
    // A document in the right format that holds no description.
    WriteFile(plain, R"({"format": "pagehost-document/1", "layers": [{"name": "L"}]})");
    const std::string absent = In("absent.json");
    // Saving doc first stores a description in it without a PDF, so the describe --pdf case fails
    // only because no PDF is there.
    ASSERT_EQ(Run({"--plugin", kPagelume6, "save", doc}).status, 0);

    const struct {
        std::vector<std::string> args;
        std::string file;
        const char* fault;
    } cases[] = {
        {{"save", absent}, absent, "no such file"},
        {{"save", malformed}, malformed, "spreads[0].pages[0].width"},
        {{"xmp", malformed}, malformed, "spreads[0].pages[0].width"},
        {{"describe", malformed}, malformed, "spreads[0].pages[0].width"},
        {{"describe", absent}, absent, "no such file"},
        {{"describe", plain}, plain, "holds no description"},
        {{"describe", doc, "--pdf", In("out.pdf")}, doc, "the description holds no PDF"},
        {{"menu", "run", "File:Save Without Preview", malformed},
         malformed,
         "spreads[0].pages[0].width"},
        {{"key", "Cmd+Shift+7", absent}, absent, "no such file"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {"--plugin", kPagelume6};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const auto r = Run(args);
        EXPECT_EQ(r.status, 1) << c.fault;
        EXPECT_EQ(Lines(r.err), 1u) << r.err;
        EXPECT_EQ(r.err.rfind("pagehost: ", 0), 0u) << r.err;
        EXPECT_NE(r.err.find(c.file), std::string::npos) << "names the file: " << r.err;
        EXPECT_NE(r.err.find(c.fault), std::string::npos) << r.err;
        // No fault may surface as an unexpected error; each must be a plain message.
        EXPECT_EQ(r.err.find("unexpected"), std::string::npos) << r.err;
    }

    // The same in a script, which then names its failing line.
    const std::string script = In("batch.txt");
    WriteFile(script, "save " + doc + "\nsave " + malformed + "\n");
    const auto batch = Run({"--plugin", kPagelume6, "run", script});
    EXPECT_EQ(batch.status, 1);
    EXPECT_EQ(FirstLine(batch.err).rfind("pagehost: " + malformed + ": ", 0), 0u) << batch.err;
    EXPECT_NE(batch.err.find(script + ":2: the command failed"), std::string::npos) << batch.err;
}

}  // namespace
