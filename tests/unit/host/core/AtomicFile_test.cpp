#include "core/AtomicFile.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <fstream>
#include <functional>

#include <optional>
#include <string>
#include <system_error>

#include "core/HeldFile.h"
#include "support/SpecialFile.h"
#include "testing/FaultSwitch.h"
#include "testing/TestHost.h"
#include "unit/host/FileHelpers.h"

namespace pagehost {
namespace {

using pagehost::testing::TempDir;
using pagehost_test::readFile;
using pagehost_test::writeFile;

mode_t modeOf(const std::filesystem::path& file) {
    struct stat info {};
    ::stat(file.c_str(), &info);
    return info.st_mode & 07777;
}

TEST(AtomicFile, CreatesAndReplacesWithoutLeavingATemporary) {
    TempDir dir;
    const auto target = dir.Path() / "doc.json";
    WriteFileAtomically(target, "first");
    EXPECT_EQ(readFile(target), "first");
    WriteFileAtomically(target, std::string("sec\0ond", 7));
    EXPECT_EQ(readFile(target), std::string("sec\0ond", 7));
    WriteFileAtomically(target, "");
    EXPECT_EQ(readFile(target), "");
    EXPECT_EQ(pagehost_test::entries(dir.Path()), std::vector<std::string>{"doc.json"});
}

TEST(AtomicFile, KeepsThePermissionsOfTheFileItReplaces) {
    TempDir dir;
    const auto target = dir.Path() / "private.json";
    writeFile(target, "old");
    ::chmod(target.c_str(), 0600);
    WriteFileAtomically(target, "new");
    EXPECT_EQ(modeOf(target), 0600u);
}

TEST(AtomicFile, AFailedRenameRemovesTheTemporary) {
    TempDir dir;
    // A directory that is not empty cannot be replaced by a file.
    const auto target = dir.Path() / "taken";
    std::filesystem::create_directory(target);
    writeFile(target / "inside", "kept");
    try {
        WriteFileAtomically(target, "new");
        ADD_FAILURE() << "wrote without error";
    } catch (const std::system_error& e) {
        EXPECT_NE(std::string(e.what()).find("cannot write " + target.string()), std::string::npos)
            << e.what();
    }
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
    std::filesystem::create_directory(dir.Path() / "folder");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            WriteFileAtomically(dir.Path() / c.name, "x");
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
    limit.rlim_cur = 4096;
    limit.rlim_max = 4096;
    ::setrlimit(RLIMIT_FSIZE, &limit);
    bool threw = false;
    try {
        WriteFileAtomically(dir.Path() / "doc.json", std::string(100000, 'n'));
    } catch (const std::system_error&) {
        threw = true;
    }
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
    EXPECT_EQ(readFile(dir.Path() / "doc.json"), old);
}

// ---- Copies of a file held open ------------------------------------------

// A held source file: the kernel's copy and the read-and-write one give the
// same file, from the source's start whatever its offset.
TEST(AtomicFile, CopiesAFileHeldOpen) {
    TempDir dir;
    std::string large(3 << 20, '\0');  // more than one read-and-write step
    for (std::size_t i = 0; i < large.size(); ++i)
        large[i] = static_cast<char>(i * 7 % 251);
    std::filesystem::create_directory(dir.Path() / "real");
    const auto real = dir.Path() / "real" / "doc.json";
    const auto link = dir.Path() / "link.json";
    std::filesystem::create_symlink("real/doc.json", link);
    for (const bool kernelCopy : {true, false}) {
        for (const std::string& contents : {std::string(), std::string("small"), large}) {
            SCOPED_TRACE(std::to_string(contents.size()) + (kernelCopy ? " copied" : " read"));
            writeFile(dir.Path() / "source", contents);
            HeldFile source(dir.Path() / "source");
            ASSERT_TRUE(source.Note());
            ::lseek(source.Fd(), static_cast<off_t>(contents.size() / 2), SEEK_SET);
            writeFile(real, "old");
            ::chmod(real.c_str(), 0640);
            {
                std::optional<testing::ScopedFault> readAndWrite;
                if (!kernelCopy)
                    readAndWrite.emplace(faults::kNoKernelCopy);
                EXPECT_TRUE(CopyFileAtomically(link, source));
            }
            EXPECT_TRUE(std::filesystem::is_symlink(link));
            EXPECT_TRUE(readFile(real) == contents);
            EXPECT_EQ(modeOf(real), 0640u);
            EXPECT_EQ(pagehost_test::entries(dir.Path() / "real"),
                      std::vector<std::string>{"doc.json"});
        }
    }
}

// Waits until the file system's clock has passed `time`, so that a change
// made next gets a later time than a file stamped at `time`.
void WaitForTheClockToPass(const struct timespec& time) {
    for (;;) {
        struct timespec now {};
        ::clock_gettime(CLOCK_REALTIME_COARSE, &now);
        if (now.tv_sec > time.tv_sec || (now.tv_sec == time.tv_sec && now.tv_nsec > time.tv_nsec))
            return;
        ::usleep(1000);
    }
}

// A source that is not as it was noted may hold other bytes than the caller
// read: the copy is declined, not failed, the target stays whole and no
// temporary is left. Another save renaming its new file over the source's
// name is the common case: the bytes held are the same, but nothing short
// of reading them again could tell.
TEST(AtomicFile, DeclinesToCopyASourceThatIsNotAsNoted) {
    TempDir dir;
    const auto target = dir.Path() / "doc.json";
    const auto sourceName = dir.Path() / "source";
    const struct {
        const char* what;
        std::function<void()> change;
    } cases[] = {
        {"bytes added", [&] { std::ofstream(sourceName, std::ios::app) << "more"; }},
        {"bytes cut", [&] { std::filesystem::resize_file(sourceName, 4); }},
        {"other bytes of the same size", [&] { writeFile(sourceName, "9876543210"); }},
        {"its name replaced by another save",
         [&] { WriteFileAtomically(sourceName, "0123456789"); }},
        {"its name removed", [&] { std::filesystem::remove(sourceName); }},
    };
    for (const bool kernelCopy : {true, false}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (kernelCopy ? ", copied" : ", read"));
            writeFile(target, "old");
            writeFile(sourceName, "0123456789");
            HeldFile source(sourceName);
            ASSERT_TRUE(source.Note());
            WaitForTheClockToPass(source.Noted().st_ctim);
            c.change();
            std::optional<testing::ScopedFault> readAndWrite;
            if (!kernelCopy)
                readAndWrite.emplace(faults::kNoKernelCopy);
            EXPECT_FALSE(CopyFileAtomically(target, source));
            EXPECT_EQ(readFile(target), "old");
            std::filesystem::remove(sourceName);
            EXPECT_EQ(pagehost_test::entries(dir.Path()), std::vector<std::string>{"doc.json"});
        }
    }
}

// ---- Links, permissions and owners ---------------------------------------

TEST(AtomicFile, WritesTheFileASymbolicLinkNamesAndKeepsTheLink) {
    TempDir dir;
    std::filesystem::create_directory(dir.Path() / "real");
    const auto real = dir.Path() / "real" / "doc.json";
    writeFile(real, "old");
    ::chmod(real.c_str(), 0640);
    const auto link = dir.Path() / "link.json";
    std::filesystem::create_symlink("real/doc.json", link);  // relative to its folder
    const auto chained = dir.Path() / "chained.json";
    std::filesystem::create_symlink(link, chained);
    const auto dangling = dir.Path() / "dangling.json";
    std::filesystem::create_symlink("real/new.json", dangling);

    WriteFileAtomically(link, "through the link");
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(readFile(real), "through the link");
    EXPECT_EQ(modeOf(real), 0640u);
    WriteFileAtomically(chained, "through two links");
    EXPECT_TRUE(std::filesystem::is_symlink(chained));
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(readFile(real), "through two links");
    WriteFileAtomically(dangling, "made where the link points");
    EXPECT_TRUE(std::filesystem::is_symlink(dangling));
    EXPECT_EQ(readFile(dir.Path() / "real" / "new.json"), "made where the link points");

    const auto loop = dir.Path() / "loop.json";
    std::filesystem::create_symlink("loop.json", loop);
    EXPECT_THROW(WriteFileAtomically(loop, "x"), std::system_error);
    EXPECT_TRUE(std::filesystem::is_symlink(loop));
    EXPECT_EQ(pagehost_test::entries(dir.Path() / "real"),
              (std::vector<std::string>{"doc.json", "new.json"}));
}

TEST(AtomicFile, RefusesAReadOnlyFileAndLeavesItUntouched) {
    TempDir dir;
    const auto target = dir.Path() / "locked.json";
    writeFile(target, "old");
    ::chmod(target.c_str(), 0444);
    struct stat before {};
    ::stat(target.c_str(), &before);
    try {
        WriteFileAtomically(target, "new");
        ADD_FAILURE() << "wrote a read-only file";
    } catch (const std::system_error& e) {
        EXPECT_EQ(std::string(e.what()).find("cannot write " + target.string() +
                                             ": the file is read-only"),
                  0u)
            << e.what();
    }
    struct stat after {};
    ::stat(target.c_str(), &after);
    EXPECT_EQ(after.st_ino, before.st_ino) << "not replaced";
    EXPECT_EQ(readFile(target), "old");
    EXPECT_EQ(modeOf(target), 0444u);
    EXPECT_EQ(pagehost_test::entries(dir.Path()), std::vector<std::string>{"locked.json"});
}

// Another user's files: only root can make them, so this runs as root and
// drops to an unprivileged user in a child process.
TEST(AtomicFileDeathTest, AnotherUsersFileIsRefusedAndKeptItsOwnersOwn) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to make another user's file";
    TempDir dir;
    ::chmod(dir.Path().c_str(), 0777);
    const auto theirs = dir.Path() / "theirs.json";
    const auto shared = dir.Path() / "shared.json";
    for (const auto& file : {theirs, shared}) {
        writeFile(file, "old");
        ::chown(file.c_str(), 65533, 65533);
    }
    ::chmod(theirs.c_str(), 0644);
    ::chmod(shared.c_str(), 0666);  // writable, but replacing it would take it from its owner
    const auto writeAs = [&](const std::filesystem::path& file) {
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(2);
        try {
            WriteFileAtomically(file, "new");
        } catch (const std::system_error& e) {
            ::_exit(std::string(e.what()).find("cannot write " + file.string()) == 0 ? 0 : 3);
        }
        ::_exit(1);
    };
    EXPECT_EXIT(writeAs(theirs), ::testing::ExitedWithCode(0), "");
    EXPECT_EXIT(writeAs(shared), ::testing::ExitedWithCode(0), "");
    for (const auto& file : {theirs, shared}) {
        struct stat info {};
        ::stat(file.c_str(), &info);
        EXPECT_EQ(info.st_uid, 65533u);
        EXPECT_EQ(readFile(file), "old");
    }
    EXPECT_EQ(pagehost_test::entries(dir.Path()),
              (std::vector<std::string>{"shared.json", "theirs.json"}));

    // Root may write it, and the file stays its owner's.
    WriteFileAtomically(theirs, "by root");
    struct stat info {};
    ::stat(theirs.c_str(), &info);
    EXPECT_EQ(info.st_uid, 65533u);
    EXPECT_EQ(info.st_gid, 65533u);
    EXPECT_EQ(readFile(theirs), "by root");
}

// A name that stands for a pipe, a socket, a device or a folder is no file
// the writer may replace: replacing it would take the special file from
// everyone who uses it. It is refused with one line, and never opened, so a
// pipe without a reader cannot hold the write up.
TEST(AtomicFile, RefusesASpecialFileAndLeavesItAsItWas) {
    for (const auto kind : pagelume::test::AllSpecialKinds()) {
        TempDir dir;
        const auto target = dir.Path() / "target";
        const pagelume::test::SpecialFile special(kind, target);
        SCOPED_TRACE(special.Name());
        TempDir elsewhere;
        writeFile(elsewhere.Path() / "source", "copied");
        const auto made = pagehost_test::entries(dir.Path());
        for (const bool copy : {false, true}) {
            try {
                if (copy) {
                    HeldFile source(elsewhere.Path() / "source");
                    ASSERT_TRUE(source.Note());
                    CopyFileAtomically(target, source);
                } else {
                    WriteFileAtomically(target, "written");
                }
                ADD_FAILURE() << "wrote over it";
            } catch (const std::system_error& e) {
                const std::string expected = "cannot write " + target.string() + ": it is " +
                                             special.Kind() + ", not a regular file";
                EXPECT_EQ(std::string(e.what()).rfind(expected, 0), 0u) << e.what();
                EXPECT_EQ(std::string(e.what()).find('\n'), std::string::npos) << e.what();
            }
        }
        EXPECT_FALSE(special.Opened()) << "the pipe was opened";
        EXPECT_TRUE(special.AsMade()) << "replaced";
        EXPECT_EQ(pagehost_test::entries(dir.Path()), made) << "no temporary is left";
    }
}

TEST(AtomicFile, AHardLinkKeepsTheOldContents) {
    TempDir dir;
    const auto target = dir.Path() / "doc.json";
    const auto other = dir.Path() / "other-name.json";
    writeFile(target, "old");
    std::filesystem::create_hard_link(target, other);
    WriteFileAtomically(target, "new");
    EXPECT_EQ(readFile(target), "new");
    EXPECT_EQ(readFile(other), "old");
    EXPECT_EQ(std::filesystem::hard_link_count(target), 1u);
}

// ---- Temporaries ----------------------------------------------------------

TEST(AtomicFile, SavesUnderAnyNameTheFileSystemAllows) {
    TempDir dir;
    for (const std::size_t length : {std::size_t{243}, std::size_t{250}, std::size_t{255}}) {
        SCOPED_TRACE(length);
        const std::string name = std::string(length - 5, 'n') + ".json";
        WriteFileAtomically(dir.Path() / name, "first");
        WriteFileAtomically(dir.Path() / name, "second");
        EXPECT_EQ(readFile(dir.Path() / name), "second");
        std::filesystem::remove(dir.Path() / name);
    }
    EXPECT_TRUE(pagehost_test::entries(dir.Path()).empty());
}

// A save killed between its write and its rename leaves its temporary; the
// next save of that document removes it, but never one whose writer holds
// it still.
TEST(AtomicFileDeathTest, ALaterSaveRemovesTheTemporariesOfDeadWriters) {
    TempDir dir;
    const auto target = dir.Path() / "doc.json";
    const auto other = dir.Path() / "other.json";
    writeFile(target, "old");
    writeFile(other, "other");
    const auto dieWriting = [](const std::filesystem::path& file) {
        pagehost::testing::ScopedFault die(pagehost::faults::kDieBeforeRename);
        WriteFileAtomically(file, "lost");
    };
    EXPECT_EXIT(dieWriting(target), ::testing::ExitedWithCode(86), "");
    EXPECT_EXIT(dieWriting(other), ::testing::ExitedWithCode(86), "");
    auto names = pagehost_test::entries(dir.Path());
    ASSERT_EQ(names.size(), 4u) << "two temporaries left by the killed saves";
    std::vector<std::string> left;
    for (const auto& name : names) {
        if (name != "doc.json" && name != "other.json")
            left.push_back(name);
    }

    // A writer that is alive holds its temporary locked: play one.
    std::vector<int> held;
    for (const auto& name : left) {
        const int fd = ::open((dir.Path() / name).c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
        held.push_back(fd);
    }
    WriteFileAtomically(target, "new");
    EXPECT_EQ(pagehost_test::entries(dir.Path()).size(), 4u) << "live writers' files are kept";
    for (const int fd : held)
        ::close(fd);

    WriteFileAtomically(target, "newer");
    EXPECT_EQ(readFile(target), "newer");
    names = pagehost_test::entries(dir.Path());
    EXPECT_EQ(names.size(), 3u) << "the dead writer's temporary of doc.json is gone";
    WriteFileAtomically(other, "other, saved");
    EXPECT_EQ(pagehost_test::entries(dir.Path()),
              (std::vector<std::string>{"doc.json", "other.json"}));
}

}  // namespace
}  // namespace pagehost
