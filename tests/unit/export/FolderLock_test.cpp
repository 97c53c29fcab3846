// The folder lock between processes: another process cannot take it while
// it is held, whatever is renamed into the folder meanwhile; it is free again
// when its holder lets go or dies; a missing folder is made; a folder that
// cannot be had leaves the caller unguarded.
#include "export/FolderLock.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <string>

#include "support/Process.h"
#include "testing/TestHost.h"

namespace {

namespace fs = std::filesystem;

// Whether another process finds `folder` locked: a child tries to take the
// lock without waiting. Only async-signal-safe calls run in the child.
bool LockedForAnotherProcess(const fs::path& folder) {
    const std::string path = folder.string();
    const pid_t child = ::fork();
    if (child == 0) {
        const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0)
            ::_exit(2);
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            ::_exit(0);
        ::_exit(errno == EWOULDBLOCK ? 1 : 3);
    }
    int status = 0;
    EXPECT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_NE(WEXITSTATUS(status), 2) << "the child could not open " << path;
    EXPECT_NE(WEXITSTATUS(status), 3) << "flock failed in the child";
    return WIFEXITED(status) && WEXITSTATUS(status) == 1;
}

TEST(FolderLock, AnotherProcessCannotTakeItUntilItIsLetGo) {
    pagehost::testing::TempDir dir;
    const fs::path file = dir.Path() / "shared.pdf";
    {
        FolderLock lock(file.string());
        ASSERT_TRUE(lock.IsHeld());
        EXPECT_TRUE(LockedForAnotherProcess(dir.Path()));
        // The file is replaced by rename while the lock is held; the lock is
        // the folder's, so it stays.
        pagelume::test::WriteFile((dir.Path() / "new.pdf").string(), "new");
        fs::rename(dir.Path() / "new.pdf", file);
        EXPECT_TRUE(LockedForAnotherProcess(dir.Path()));
    }
    EXPECT_FALSE(LockedForAnotherProcess(dir.Path()));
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
    EXPECT_TRUE(LockedForAnotherProcess(dir.Path()));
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
            EXPECT_TRUE(LockedForAnotherProcess(fs::path(file).parent_path()));
        }
    }
    EXPECT_TRUE(fs::is_regular_file(dir.Path() / "plain")) << "left as it was";
}

}  // namespace
