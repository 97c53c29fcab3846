// Host path texts and file objects: colon paths relative to the home folder
// or on the root volume, and back.
#include "FileUtils.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/FaultSwitches.h"
#include "testing/FaultSwitch.h"
#include "testing/TestHost.h"

namespace {

namespace fs = std::filesystem;

// Each case gives a colon path, whether it converts, and the expected POSIX path. From the cases:
// "pagehost:" as the first component names the root volume, but only with that exact case and a
// following colon. Any other text, including one led by a single colon, lies under the home
// folder. A slash inside a component becomes a colon in the POSIX path. An empty component, ".."
// or "." is refused, though one trailing colon is allowed ("a:" gives ~/a).
TEST(FileUtils, ColonPathsNameFilesUnderTheHomeOrTheRootVolume) {
    pagehost::testing::TestHost test;
    // The test host's home in absolute, normalised form; it replaces the leading "~" of each
    // expected path.
    const std::string home = fs::absolute(test.Home()).lexically_normal().string();
    static const struct {
        const char* text;
        bool ok;
        std::string posix;  // "~" stands for the home folder
    } cases[] = {
        {"Library:Caches:KDF.pdf", true, "~/Library/Caches/KDF.pdf"},
        {"KDF.pdf", true, "~/KDF.pdf"},
        {":a:b.pdf", true, "~/a/b.pdf"},
        {"a:", true, "~/a"},
        {"pagehost:tmp:a.pdf", true, "/tmp/a.pdf"},
        {"pagehost:", true, "/"},
        {"pagehost", true, "~/pagehost"},
        {"Pagehost:tmp", true, "~/Pagehost/tmp"},
        {"one/two:x", true, "~/one:two/x"},
        {"Caf\xc3\xa9:r\xc3\xa9sum\xc3\xa9.pdf", true, "~/Caf\xc3\xa9/r\xc3\xa9sum\xc3\xa9.pdf"},
        {"", false, ""},
        {"a::b", false, ""},
        {"..:etc:passwd", false, ""},
        {"pagehost:tmp:..:etc", false, ""},
        {"a:.:b", false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The file starts as "/stale", so a refused text must still overwrite it: the refused
        // cases expect an empty path, not "/stale".
        IDFile file(std::string("/stale"));
        EXPECT_EQ(FileUtils::PMStringToIDFile(PMString(c.text), file), c.ok ? kTrue : kFalse);
        std::string expected = c.posix;
        // Only home-relative expectations are expanded; "/tmp/a.pdf" and the empty result of a
        // refused text are compared as they are.
        if (!expected.empty() && expected[0] == '~')
            expected = home + expected.substr(1);
        EXPECT_EQ(file.GetPosixPath(), expected);
    }
}

// This is the reverse of the parsing above: the text always starts with the volume, and colon and
// slash swap back ("/x/a:b" gives "pagehost:x:a/b"). An empty path gives empty text.
TEST(FileUtils, FilesGiveTheirFullColonPathVolumeFirst) {
    static const struct {
        const char* posix;
        const char* text;
    } cases[] = {
        {"/tmp/a.pdf", "pagehost:tmp:a.pdf"},
        {"/", "pagehost:"},
        {"/x/a:b", "pagehost:x:a/b"},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.posix);
        EXPECT_EQ(FileUtils::SysFileToPMString(IDFile(c.posix)).GetPlatformString(), c.text);
    }
}

// A relative text comes back absolute. The rfind at position 0 is a starts-with check for the
// volume prefix, and reading that text again must give an equal file.
TEST(FileUtils, AFileAndItsPathTextNameTheSameFile) {
    pagehost::testing::TestHost test;
    IDFile file;
    ASSERT_TRUE(FileUtils::PMStringToIDFile(PMString("Library:Caches:x.pdf"), file));
    const PMString text = FileUtils::SysFileToPMString(file);
    EXPECT_EQ(text.GetPlatformString().rfind("pagehost:", 0), 0u);
    IDFile again;
    ASSERT_TRUE(FileUtils::PMStringToIDFile(text, again));
    EXPECT_EQ(again, file);
}

// No TestHost exists here, so a home-relative text has nothing to resolve against. It fails and
// leaves the file empty, while a volume-rooted text still converts.
TEST(FileUtils, RelativeTextsNeedARunningHost) {
    IDFile file;
    EXPECT_FALSE(FileUtils::PMStringToIDFile(PMString("Library:a.pdf"), file));
    EXPECT_TRUE(file.IsEmpty());
    EXPECT_TRUE(FileUtils::PMStringToIDFile(PMString("pagehost:tmp:a.pdf"), file));
    EXPECT_EQ(file.GetPosixPath(), "/tmp/a.pdf");
}

// While the kFilePathTextEmpty switch is set through `fault`, even a valid file turns into empty
// text.
TEST(FileUtils, TheEmptyPathTextSwitchEmptiesEveryPathText) {
    pagehost::testing::ScopedFault fault(pagehost::faults::kFilePathTextEmpty);
    EXPECT_TRUE(FileUtils::SysFileToPMString(IDFile("/tmp/a.pdf")).IsEmpty());
}

}  // namespace
