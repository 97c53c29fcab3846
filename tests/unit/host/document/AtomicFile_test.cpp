/*
 * Exercises writeFileAtomically, which puts new contents in place of a file as a whole. The checks
 * read the target back, list the folder to see that nothing else is left beside it, compare
 * permission bits, and match the std::system_error thrown when the target cannot be written. The
 * last case runs in a child process under a file size limit, and the old file must survive the
 * write that the system cuts short.
 */
#include "document/AtomicFile.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <system_error>

#include "testing/TestHost.h"
#include "unit/host/document/FileHelpers.h"

namespace pagehost {
namespace {

using pagehost::testing::TempDir;
using pagehost_test::readFile;
using pagehost_test::writeFile;

mode_t modeOf(const std::filesystem::path& file) {
    // Zero-initialised, so if stat fails the mode read is 0 and any check for an expected mode
    // fails.
    struct stat info {};
    ::stat(file.c_str(), &info);
    // 07777 keeps the permission, setuid, setgid and sticky bits and drops the file-type bits.
    return info.st_mode & 07777;
}

TEST(AtomicFile, CreatesAndReplacesWithoutLeavingATemporary) {
    TempDir dir;
    const auto target = dir.Path() / "doc.json";
    writeFileAtomically(target, "first");
    EXPECT_EQ(readFile(target), "first");
    // The constructor that takes a length keeps the embedded NUL, where a plain literal would
    // stop.
    writeFileAtomically(target, std::string("sec\0ond", 7));
    EXPECT_EQ(readFile(target), std::string("sec\0ond", 7));
    writeFileAtomically(target, "");
    EXPECT_EQ(readFile(target), "");
    EXPECT_EQ(pagehost_test::entries(dir.Path()), std::vector<std::string>{"doc.json"});
}

TEST(AtomicFile, KeepsThePermissionsOfTheFileItReplaces) {
    TempDir dir;
    const auto target = dir.Path() / "private.json";
    writeFile(target, "old");
    ::chmod(target.c_str(), 0600);
    writeFileAtomically(target, "new");
    EXPECT_EQ(modeOf(target), 0600u);
}

TEST(AtomicFile, AFailedRenameRemovesTheTemporary) {
    TempDir dir;
    // A directory that is not empty cannot be replaced by a file.
    const auto target = dir.Path() / "taken";
    std::filesystem::create_directory(target);
    writeFile(target / "inside", "kept");
    try {
        writeFileAtomically(target, "new");
        // Reached only if no exception was thrown.
        ADD_FAILURE() << "wrote without error";
    } catch (const std::system_error& e) {
        EXPECT_NE(std::string(e.what()).find("cannot write " + target.string()), std::string::npos)
            << e.what();
    }
    // Only the directory is left, so the temporary written beside it was removed after the rename
    // failed.
    EXPECT_EQ(pagehost_test::entries(dir.Path()), std::vector<std::string>{"taken"});
    EXPECT_EQ(readFile(target / "inside"), "kept");
}

TEST(AtomicFile, ReportsATargetItCannotWrite) {
    TempDir dir;
    static const struct {
        const char* name;
        std::errc code;
    } cases[] = {
        {"no/such/folder/doc.json", std::errc::no_such_file_or_directory},
        {"folder/", std::errc::is_a_directory},
    };
    // Only "folder" exists, so "folder/" with its trailing slash names a directory, while
    // "no/such/folder" has missing parents.
    std::filesystem::create_directory(dir.Path() / "folder");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            writeFileAtomically(dir.Path() / c.name, "x");
            ADD_FAILURE() << "wrote without error";
        } catch (const std::system_error& e) {
            EXPECT_EQ(e.code(), std::make_error_code(c.code));
        }
    }
}

// Writes under a file size limit; ends the process with 0 when the write
// failed, the old file is whole and no temporary is left.
void writeCutShort(const TempDir& dir, const std::string& old) {
    ::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limit {};
    // 4096 bytes is above the 1000-byte old file and below the 100000 bytes written next. With
    // SIGXFSZ ignored, going past the limit makes the write fail with an error instead of ending
    // the process.
    limit.rlim_cur = 4096;
    limit.rlim_max = 4096;
    ::setrlimit(RLIMIT_FSIZE, &limit);
    bool threw = false;
    try {
        writeFileAtomically(dir.Path() / "doc.json", std::string(100000, 'n'));
    } catch (const std::system_error&) {
        threw = true;
    }
    // _exit below skips destructors and test teardown, so the child reports only through its exit
    // code, which is 0 only when all three checks hold.
    const bool whole = readFile(dir.Path() / "doc.json") == old;
    const bool alone = pagehost_test::entries(dir.Path()) == std::vector<std::string>{"doc.json"};
    ::_exit(threw && whole && alone ? 0 : 1);
}

// A write that the system cuts short must leave the old file exactly as it
// was. It runs in a child process so that the limit stays there.
TEST(AtomicFileDeathTest, AWriteCutShortLeavesTheOldFileWhole) {
    TempDir dir;
    const std::string old(1000, 'o');
    writeFile(dir.Path() / "doc.json", old);
    EXPECT_EXIT(writeCutShort(dir, old), ::testing::ExitedWithCode(0), "");
    // The limit was set only in the child, so the parent can read the file again freely after the
    // child has ended.
    EXPECT_EQ(readFile(dir.Path() / "doc.json"), old);
}

}  // namespace
}  // namespace pagehost
