/*
 * Checks the Mac-to-UNC path conversion against fake `mount` and `mnthome` programs that
 * FakeCommands puts first on PATH. Each test sets what the fakes print, converts a path and
 * compares both the resulting path and the log of calls the fakes recorded. The tables cover SMB
 * lines that carry the server themselves, AFP lines whose server has to be asked of `mnthome`, and
 * inputs that leave the path as it was. The volume name tests feed names full of shell syntax and
 * require exactly one `mnthome` call with the name intact and no call of the `pwn` canary.
 */
#include "model/MacToUnc.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "unit/model/FakeCommands.h"

namespace {

using Calls = std::vector<FakeCommands::Call>;

// An SMB line of the mount table: the server sits between "@" and the next "/", and the share sits
// before " on ". So /Volumes/Share/x becomes \\fs1\Share\x.
const char kSmbShare[] =
    "//user@fs1/Share on /Volumes/Share (smbfs, nodev, nosuid, mounted by user)\n";
// An AFP line names no server, so converting a path on this volume has to run `mnthome`.
const char kAfpPictures[] =
    "afp_0TQRsN0Ddmck0003fZ-1.2d000006 on /Volumes/Pictures (afpfs, nodev, nosuid, mounted by "
    "user)\n";
// The share comes from the parenthesis and the server from the "AFP Server Name: " line, so the
// result is \\fs2\Pictures\... whatever the volume is called.
const char kMnthomePictures[] =
    "The sharepoint (Pictures) is mounted\n"
    "AFP Server Name: fs2\n";

TEST(MacToUnc, ConvertsThroughTheRealRunner) {
    static const struct {
        const char* what;
        const char* mount;    // output of the fake mount
        const char* mnthome;  // output of the fake mnthome
        const char* path;
        const char* expected;
        // Whether the call log must hold a call of `mount` and of `mnthome`. A conversion that
        // gives up before asking a program must leave no entry.
        bool runs_mount;
        bool runs_mnthome;
    } cases[] = {
        {"smb line", kSmbShare, "", "/Volumes/Share/Images/a.tif", "\\\\fs1\\Share\\Images\\a.tif",
         true, false},
        {"afp line with mnthome output",
         "/dev/disk0s2 on / (hfs, local, journaled)\n"
         "afp_0TQRsN0Ddmck0003fZ-1.2d000006 on /Volumes/Pictures (afpfs, nodev, nosuid)\n",
         "The sharepoint (Pictures) is mounted\nAFP Server Name: fs2\nmore text\n",
         "/Volumes/Pictures/Images/b.tif", "\\\\fs2\\Pictures\\Images\\b.tif", true, true},
        {"server with a port", "//user@fs1:445/Share on /Volumes/Share (smbfs, nodev)\n", "",
         "/Volumes/Share/a.tif", "\\\\fs1\\Share\\a.tif", true, false},
        {"share name differs from the volume", "//me@fs3/Projects on /Volumes/Work (smbfs)\n", "",
         "/Volumes/Work/2024/x y.tif", "\\\\fs3\\Projects\\2024\\x y.tif", true, false},
        {"second line of the table",
         "/dev/disk0s2 on / (hfs, local)\n//user@fs1/Share on /Volumes/Share (smbfs)\n", "",
         "/Volumes/Share/a.tif", "\\\\fs1\\Share\\a.tif", true, false},
        {"a volume whose name begins another's",
         "//u@wrong/Other on /Volumes/Share-1 (smbfs)\n//u@fs1/Share on /Volumes/Share (smbfs)\n",
         "", "/Volumes/Share/a.tif", "\\\\fs1\\Share\\a.tif", true, false},
        {"bare volume", kSmbShare, "", "/Volumes/Share", "/Volumes/Share", false, false},
        {"empty volume name", kSmbShare, "", "/Volumes//a.tif", "/Volumes//a.tif", false, false},
        {"outside /Volumes", kSmbShare, "", "/Users/me/a.tif", "/Users/me/a.tif", false, false},
        {"mount output without a final line feed",
         "//user@fs1/Share on /Volumes/Share (smbfs, nodev)", "", "/Volumes/Share/a.tif",
         "/Volumes/Share/a.tif", true, false},
        {"no output of mount", "", "", "/Volumes/Share/a.tif", "/Volumes/Share/a.tif", true, false},
        {"no line for the volume", kSmbShare, "", "/Volumes/Other/a.tif", "/Volumes/Other/a.tif",
         true, false},
        {"local disk", "/dev/disk1s2 on /Volumes/USB (hfs, local, nodev)\n", "",
         "/Volumes/USB/a.tif", "/Volumes/USB/a.tif", true, false},
        {"smb line without a share", "//user@fs1 on /Volumes/Share (smbfs)\n", "",
         "/Volumes/Share/a.tif", "/Volumes/Share/a.tif", true, false},
        {"mnthome output without the server line", kAfpPictures,
         "The sharepoint (Pictures) is mounted\n", "/Volumes/Pictures/Images/b.tif",
         "/Volumes/Pictures/Images/b.tif", true, true},
        {"server line without its line feed", kAfpPictures,
         "The sharepoint (Pictures)\nAFP Server Name: fs2", "/Volumes/Pictures/b.tif",
         "/Volumes/Pictures/b.tif", true, true},
        {"mnthome output without the share point", kAfpPictures, "AFP Server Name: fs2\n",
         "/Volumes/Pictures/b.tif", "/Volumes/Pictures/b.tif", true, true},
        {"share point without its parenthesis", kAfpPictures,
         "The sharepoint (Pictures\nAFP Server Name: fs2\n", "/Volumes/Pictures/b.tif",
         "/Volumes/Pictures/b.tif", true, true},
        {"no output of mnthome", kAfpPictures, "", "/Volumes/Pictures/b.tif",
         "/Volumes/Pictures/b.tif", true, true},
    };
    // A fresh fake per case gives an empty call log and restores PATH when the iteration ends.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FakeCommands fake;
        fake.SetOutput("mount", c.mount);
        // The `mnthome` output is set even where it is unused; runs_mnthome decides whether a call
        // is required.
        fake.SetOutput("mnthome", c.mnthome);
        std::string path = c.path;
        // The conversion works in place, so every case whose expected path equals its input is a
        // case where the conversion gave up.
        converrt_mac2unc_path(path);
        EXPECT_EQ(path, c.expected);

        Calls expected_calls;
        if (c.runs_mount) {
            expected_calls.push_back({"mount"});
        }
        if (c.runs_mnthome) {
            const std::string p = c.path;
            // "/Volumes/" is 9 characters, so the search for '/' starts at the volume name. For
            // "/Volumes/Pictures/Images/b.tif" it finds index 17, and `mnthome` must get "-x" and
            // "/Volumes/Pictures".
            expected_calls.push_back({"mnthome", "-x", p.substr(0, p.find('/', 9))});
        }
        EXPECT_EQ(fake.Calls(), expected_calls);
    }
}

// The fake's mount table changes between the two conversions. The second result names fs9 and the
// log holds two `mount` calls, so the table is read again on each call and never kept.
TEST(MacToUnc, MountIsReadAgainForEveryPath) {
    FakeCommands fake;
    fake.SetOutput("mount", kSmbShare);
    std::string first = "/Volumes/Share/a.tif";
    converrt_mac2unc_path(first);
    fake.SetOutput("mount", "//user@fs9/Share on /Volumes/Share (smbfs)\n");
    std::string second = "/Volumes/Share/a.tif";
    converrt_mac2unc_path(second);
    EXPECT_EQ(first, "\\\\fs1\\Share\\a.tif");
    EXPECT_EQ(second, "\\\\fs9\\Share\\a.tif");
    EXPECT_EQ(fake.Calls(), (Calls{{"mount"}, {"mount"}}));
}

// Volume names are the user's. Each must reach mnthome as the one argument it
// is, and nothing it holds may start another program.
TEST(MacToUnc, HostileVolumeNamesReachMnthomeAsOneArgument) {
    // The names hold quotes, `$` expansions, backticks, separators, newlines, pipes, redirections,
    // an option-like "-x", a glob, backslashes, blanks, tabs and non-ASCII bytes.
    static const char* const names[] = {
        "a\"b",   "a\"; pwn; \"b", "cost $HOME",    "a$(pwn)",     "a${PATH}", "a`pwn`", "a;pwn",
        "a\npwn", "a\n",           "it's 'quoted'", "a|pwn&&pwn",  "a>out<in", "-x",     "*",
        "a\\b",   "  spaced  ",    "tab\there",     "\xCE\xA9mega"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        FakeCommands fake;
        fake.SetOutput("mnthome", kMnthomePictures);
        const std::string volume = std::string("/Volumes/") + name;
        // A result that starts as "untouched" makes a conversion that writes nothing visible.
        std::string result = "untouched";
        // The arguments are the mount line, the volume, the full path and the output. The line is
        // built around the same volume, so only the name's contents vary.
        afp2unc_path("afp_x on " + volume + " (afpfs)", volume, volume + "/Images/b.tif", result);
        EXPECT_EQ(result, "\\\\fs2\\Pictures\\Images\\b.tif");
        // The fake `pwn` also records itself, so any shell expansion of the name would add a call
        // to the log. A split or altered name would show up as a different argument list.
        EXPECT_EQ(fake.Calls(), (Calls{{"mnthome", "-x", volume}}));
    }
}

// The same kind of name, here found by the full conversion in the mount table rather than passed
// in directly.
TEST(MacToUnc, HostileVolumeNameThroughTheMountTable) {
    FakeCommands fake;
    const std::string volume = "/Volumes/a\"$HOME`pwn`;pwn";
    fake.SetOutput("mount", "afp_0TQRsN0D-1.2d000006 on " + volume + " (afpfs, nodev)\n");
    fake.SetOutput("mnthome", kMnthomePictures);
    std::string path = volume + "/b.tif";
    converrt_mac2unc_path(path);
    EXPECT_EQ(path, "\\\\fs2\\Pictures\\b.tif");
    EXPECT_EQ(fake.Calls(), (Calls{{"mount"}, {"mnthome", "-x", volume}}));
}

// Lines that smb2unc_path cannot take apart. The output must stay as it was.
TEST(MacToUnc, UnreadableLinesLeaveTheResultUnchanged) {
    static const struct {
        const char* line;
        const char* volume;
    } cases[] = {
        {"/dev/disk1s2 on /Volumes/USB (hfs)", "/Volumes/USB"},            // no "@"
        {"//user@fs1", "/Volumes/Share"},                                  // no end of the server
        {"//user@fs1/Share at /Volumes/Share (smbfs)", "/Volumes/Share"},  // no " on VOLUME"
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        std::string result = "untouched";
        // No fakes are set up, because parsing an SMB line runs no program.
        smb2unc_path(c.line, c.volume, std::string(c.volume) + "/a.tif", result);
        EXPECT_EQ(result, "untouched");
    }
}

}  // namespace
