// The folder lock between processes: another process cannot take it while
// it is held, whatever is renamed into the folder meanwhile; it is free again
// when its holder lets go or dies; a missing folder is made; a folder that
// cannot be had leaves the caller unguarded.
#include "export/FolderLock.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <string>

#include "support/FolderLockProbe.h"
#include "support/Process.h"
#include "testing/TestHost.h"

namespace {

namespace fs = std::filesystem;

using pagelume::test::FolderLockState;
using pagelume::test::ProbeFolderLock;

// The probe opens the folder anew, so it finds the lock as another process
// would.
TEST(FolderLock, AnotherProcessCannotTakeItUntilItIsLetGo) {
    pagehost::testing::TempDir dir;
    const fs::path file = dir.Path() / "shared.pdf";
    {
        FolderLock lock(file.string());
        ASSERT_TRUE(lock.IsHeld());
        EXPECT_EQ(ProbeFolderLock(dir.Path()), FolderLockState::kLocked);
        // The file is replaced by rename while the lock is held; the lock is
        // the folder's, so it stays.
        pagelume::test::WriteFile((dir.Path() / "new.pdf").string(), "new");
        fs::rename(dir.Path() / "new.pdf", file);
        EXPECT_EQ(ProbeFolderLock(dir.Path()), FolderLockState::kLocked);
    }
    EXPECT_EQ(ProbeFolderLock(dir.Path()), FolderLockState::kFree);
}

TEST(FolderLock, AHolderThatDiesLeavesItFree) {
    pagehost::testing::TempDir dir;
    const std::string file = (dir.Path() / "shared.pdf").string();
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t holder = ::fork();
    if (holder == 0) {
        ::close(ready[0]);
        FolderLock lock(file);
        const char held = lock.IsHeld() ? 'y' : 'n';
        if (::write(ready[1], &held, 1) != 1)
            ::_exit(1);
        ::pause();  // killed while holding it
        ::_exit(0);
    }
    ::close(ready[1]);
    char held = 0;
    ASSERT_EQ(::read(ready[0], &held, 1), 1);
    ::close(ready[0]);
    EXPECT_EQ(held, 'y');
    EXPECT_EQ(ProbeFolderLock(dir.Path()), FolderLockState::kLocked);
    ::kill(holder, SIGKILL);
    ::waitpid(holder, nullptr, 0);
    FolderLock lock(file);  // would wait for ever on a lock the kernel kept
    EXPECT_TRUE(lock.IsHeld());
}

TEST(FolderLock, MakesAMissingFolderAndLeavesTheCallerUnguardedWhereItCannot) {
    pagehost::testing::TempDir dir;
    pagelume::test::WriteFile((dir.Path() / "plain").string(), "a file where a folder should be");
    static const struct {
        const char* file;  // under the temporary folder; "" for no path at all
        bool held;
    } cases[] = {
        {"Library/Caches/shared.pdf", true},
        {"plain/shared.pdf", false},
        {"plain/below/shared.pdf", false},
        {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string file = *c.file ? (dir.Path() / c.file).string() : std::string();
        FolderLock lock(file);
        EXPECT_EQ(lock.IsHeld(), c.held);
        if (c.held) {
            EXPECT_TRUE(fs::is_directory(fs::path(file).parent_path()));
            EXPECT_EQ(ProbeFolderLock(fs::path(file).parent_path()), FolderLockState::kLocked);
        }
    }
    EXPECT_TRUE(fs::is_regular_file(dir.Path() / "plain")) << "left as it was";
}

}  // namespace
