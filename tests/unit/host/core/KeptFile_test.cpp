#include "core/KeptFile.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/AtomicFile.h"
#include "testing/TestHost.h"
#include "unit/host/FileHelpers.h"

namespace pagehost {
namespace {

namespace fs = std::filesystem;
using pagehost::testing::TempDir;
using pagehost_test::entries;
using pagehost_test::readFile;
using pagehost_test::writeFile;

ino_t InodeOf(const fs::path& file) {
    struct stat info {};
    return ::stat(file.c_str(), &info) == 0 ? info.st_ino : 0;
}

// Two writes in a row, as a save whose responder changed the metadata makes
// them; the second write's clean-up of dead writers' temporaries passes
// over the file kept. Restored, the name stands for what it stood for
// before: the very file, with its bits, or nothing.
TEST(KeptFile, PutsBackWhatTheNameStoodForBeforeTheWrites) {
    TempDir dir;
    fs::create_directory(dir.Path() / "real");
    const fs::path real = dir.Path() / "real" / "new.json";
    const struct {
        const char* what;
        fs::path target;
        bool existed;
    } cases[] = {
        {"no file", real, false},
        {"a file", real, true},
        {"a file through a link", dir.Path() / "link.json", true},
        {"no file through a link", dir.Path() / "link.json", false},
    };
    fs::create_symlink("real/new.json", dir.Path() / "link.json");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ino_t before = 0;
        if (c.existed) {
            writeFile(real, "old");
            fs::permissions(real, fs::perms::owner_read | fs::perms::owner_write);
            before = InodeOf(real);
        }
        {
            KeptFile kept(c.target);
            WriteFileAtomically(c.target, "first");
            kept.Written();
            WriteFileAtomically(c.target, "second");
            kept.Written();
            kept.Restore();
        }
        EXPECT_TRUE(fs::is_symlink(dir.Path() / "link.json"));
        if (c.existed) {
            EXPECT_EQ(readFile(real), "old");
            EXPECT_EQ(InodeOf(real), before);
            EXPECT_EQ(fs::status(real).permissions(),
                      fs::perms::owner_read | fs::perms::owner_write);
            EXPECT_EQ(entries(dir.Path() / "real"), std::vector<std::string>{"new.json"});
            fs::remove(real);
        } else {
            EXPECT_TRUE(entries(dir.Path() / "real").empty());
        }
    }
}

// Unless restored, the writes stand, and the second name goes with the
// object. A file that someone else put under the name after the last write
// is theirs: it is left alone.
TEST(KeptFile, LeavesTheWritesOrAnotherWritersFileWhenNotToRestore) {
    TempDir dir;
    const fs::path target = dir.Path() / "new.json";
    const struct {
        const char* what;
        bool existed;
        std::function<void()> after;  // after the run's writes
        bool restore;
        const char* left;
    } cases[] = {
        {"a run that succeeded over a file", true, [] {}, false, "written"},
        {"a run that succeeded where none was", false, [] {}, false, "written"},
        {"another writer's file over a file", true, [&] { WriteFileAtomically(target, "theirs"); },
         true, "theirs"},
        {"another writer's file where none was", false,
         [&] { WriteFileAtomically(target, "theirs"); }, true, "theirs"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(target);
        if (c.existed)
            writeFile(target, "old");
        {
            KeptFile kept(target);
            WriteFileAtomically(target, "written");
            kept.Written();
            c.after();
            if (c.restore)
                kept.Restore();
        }
        EXPECT_EQ(readFile(target), c.left);
        EXPECT_EQ(entries(dir.Path()), std::vector<std::string>{"new.json"});
    }
}

// A process that dies while it keeps a file leaves the second name, which
// the next write of the file removes as any dead writer's temporary, be it
// a plain write or one that keeps the same file in its turn.
TEST(KeptFileDeathTest, TheNextWriteRemovesWhatADeadProcessKept) {
    TempDir dir;
    const fs::path target = dir.Path() / "new.json";
    writeFile(target, "old");
    const auto dieKeeping = [&] {
        KeptFile kept(target);
        WriteFileAtomically(target, "first");
        ::_exit(0);
    };
    for (const bool keeping : {false, true}) {
        SCOPED_TRACE(keeping ? "a write that keeps" : "a plain write");
        EXPECT_EXIT(dieKeeping(), ::testing::ExitedWithCode(0), "");
        EXPECT_EQ(entries(dir.Path()).size(), 2u) << "the second name is left";
        if (keeping) {
            KeptFile kept(target);
            WriteFileAtomically(target, "next");
        } else {
            WriteFileAtomically(target, "next");
        }
        EXPECT_EQ(entries(dir.Path()), std::vector<std::string>{"new.json"});
        EXPECT_EQ(readFile(target), "next");
    }
}

}  // namespace
}  // namespace pagehost
