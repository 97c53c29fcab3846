// Reading the host's own files: only a regular file is read, whole; a name
// that stands for a named pipe, a socket, a folder or a device is refused
// with one line and never opened, so no reader of the workspace, the
// shortcuts or a resource file waits on a pipe.
#include "core/RegularFile.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "core/Diagnostics.h"
#include "core/HostError.h"
#include "core/ResourceFile.h"
#include "support/SpecialFile.h"
#include "testing/TestHost.h"
#include "unit/host/FileHelpers.h"

namespace pagehost {
namespace {

namespace fs = std::filesystem;
using Fault = FileReadError::Fault;
using pagehost::testing::TempDir;
using pagehost_test::writeFile;
using pagelume::test::AllSpecialKinds;
using pagelume::test::SpecialFile;

// The fault reading `file` throws; fails the test when it reads.
FileReadError ReadFault(const fs::path& file, std::uintmax_t maxBytes = kAnySize) {
    try {
        ReadRegularFile(file, maxBytes);
    } catch (const FileReadError& e) {
        return e;
    }
    ADD_FAILURE() << file << " was read";
    return FileReadError(Fault::kReading, file, "");
}

TEST(RegularFile, ReadsTheWholeFileFromItsStart) {
    TempDir dir;
    const std::string bytes = std::string("PHWS\0\x01\xff", 7) + std::string(70000, 'x');
    writeFile(dir.Path() / "file", bytes);
    writeFile(dir.Path() / "empty", "");
    fs::create_symlink("file", dir.Path() / "link");
    EXPECT_EQ(ReadRegularFile(dir.Path() / "file"), bytes);
    EXPECT_EQ(ReadRegularFile(dir.Path() / "link"), bytes) << "a link is followed";
    EXPECT_EQ(ReadRegularFile(dir.Path() / "empty"), "");
    EXPECT_EQ(ReadRegularFile(dir.Path() / "file", bytes.size()), bytes) << "a file at the limit";

    // Whatever the descriptor's offset, and all of a file that grew since it
    // was noted.
    HeldFile held = OpenRegularFile(dir.Path() / "file");
    ASSERT_EQ(::lseek(held.Fd(), 100, SEEK_SET), 100);
    EXPECT_EQ(ReadHeldFile(held, dir.Path() / "file"), bytes);
    std::ofstream(dir.Path() / "file", std::ios::binary | std::ios::app) << "more";
    EXPECT_EQ(ReadHeldFile(held, dir.Path() / "file"), bytes + "more");
}

TEST(RegularFile, TellsWhatKeptAFileFromBeingRead) {
    TempDir dir;
    writeFile(dir.Path() / "file", "0123456789");
    fs::create_symlink("nowhere", dir.Path() / "dangling");
    fs::create_symlink("loop", dir.Path() / "loop");
    const struct {
        const char* name;
        fs::path file;
        std::uintmax_t maxBytes;
        Fault fault;
        std::string why;
    } cases[] = {
        {"no file", dir.Path() / "missing", kAnySize, Fault::kNoFile, "No such file or directory"},
        {"a file on the way", dir.Path() / "file" / "inside", kAnySize, Fault::kNoFile,
         "Not a directory"},
        {"a link to nothing", dir.Path() / "dangling", kAnySize, Fault::kNoFile,
         "No such file or directory"},
        {"a loop of links", dir.Path() / "loop", kAnySize, Fault::kOpening,
         "Too many levels of symbolic links"},
        {"too large", dir.Path() / "file", 9, Fault::kTooLarge, "it holds more than 9 bytes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const FileReadError e = ReadFault(c.file, c.maxBytes);
        EXPECT_EQ(e.What(), c.fault);
        EXPECT_EQ(e.Why(), c.why);
        EXPECT_EQ(std::string(e.what()), "cannot read " + c.file.string() + ": " + c.why);
    }

    // The limit holds for what the file holds when read, not only when
    // noted.
    HeldFile held = OpenRegularFile(dir.Path() / "file");
    std::ofstream(dir.Path() / "file", std::ios::binary | std::ios::app) << "grown";
    try {
        ReadHeldFile(held, dir.Path() / "file", 12);
        ADD_FAILURE() << "read past the limit";
    } catch (const FileReadError& e) {
        EXPECT_EQ(e.What(), Fault::kTooLarge);
    }
}

TEST(RegularFile, RefusesWhatIsNoRegularFileWithoutOpeningIt) {
    TempDir dir;
    for (const auto kind : AllSpecialKinds()) {
        const fs::path file = dir.Path() / ("file" + std::to_string(static_cast<int>(kind)));
        const SpecialFile special(kind, file);
        SCOPED_TRACE(special.Name());
        const FileReadError e = ReadFault(file);
        EXPECT_EQ(e.What(), Fault::kNoRegularFile);
        EXPECT_EQ(std::string(e.what()), "cannot read " + file.string() + ": it is " +
                                             special.Kind() + ", not a regular file");
        EXPECT_FALSE(special.Opened()) << "the pipe was opened";
        EXPECT_TRUE(special.AsMade());
    }
}

// The readers of the host's own files in core: the workspace starts fresh,
// a plug-in whose resource file is no regular file is refused; each says so
// in one line and leaves the name as it was.
TEST(RegularFile, TheWorkspaceAndAResourceFileThatAreNoRegularFileAreToldInOneLine) {
    for (const auto kind : AllSpecialKinds()) {
        TempDir home;
        const fs::path workspace = home.Path() / "workspace.db";
        const fs::path resources = home.Path() / "Plugin.rsrc.json";
        const SpecialFile specialWorkspace(kind, workspace);
        const SpecialFile specialResources(kind, resources);
        SCOPED_TRACE(specialWorkspace.Name());
        const std::string what = ": it is " + specialWorkspace.Kind() + ", not a regular file";
        {
            pagehost::testing::TestHost host({}, home.Path());
            EXPECT_EQ(Diagnostics::Instance().Messages(),
                      std::vector<std::string>{"cannot read " + workspace.string() + what +
                                               "; starting with a fresh workspace"});
        }
        try {
            ReadResourceFile(resources);
            ADD_FAILURE() << "read";
        } catch (const HostError& e) {
            EXPECT_EQ(std::string(e.what()), resources.string() + what);
        }
        for (const SpecialFile* special : {&specialWorkspace, &specialResources}) {
            EXPECT_FALSE(special->Opened()) << "the pipe was opened";
            EXPECT_TRUE(special->AsMade());
        }
    }
}

}  // namespace
}  // namespace pagehost
