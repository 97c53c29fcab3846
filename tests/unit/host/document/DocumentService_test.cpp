// Saving is atomic: a process that dies between writing the new file and
// renaming it over the document leaves the old document whole, and the next
// save removes the copy it left.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "document/DocumentService.h"
#include "testing/FaultSwitch.h"
#include "testing/TestHost.h"

namespace fs = std::filesystem;

namespace {

std::string Slurp(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(DocumentService, AnInterruptedSaveLeavesTheOldFileWhole) {
    pagehost::testing::TempDir dir;
    const fs::path doc = dir.Path() / "doc.json";
    for (const auto& entry : fs::directory_iterator(PAGELUME_FIXTURES)) {
        if (entry.path().filename().string().rfind("every_kind", 0) == 0) {
            fs::copy_file(entry.path(), dir.Path() / entry.path().filename());
        }
    }
    fs::rename(dir.Path() / "every_kind.json", doc);
    // Reformatting changes the bytes, so a finished save would show.
    const std::string original = Slurp(doc) + "\n\n";
    std::ofstream(doc, std::ios::binary) << original;

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        pagehost::testing::TestHost host;
        auto& documents = pagehost::DocumentService::Of(host.host());
        auto& open = documents.Open(doc);
        pagehost::testing::ScopedFault die(pagehost::faults::kDieBeforeRename);
        documents.Save(open);
        ::_exit(0);  // not reached: the save dies before its rename
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 86) << "the child died where the fault put it";
    EXPECT_EQ(Slurp(doc), original);
    const auto count = [&] {
        int files = 0;
        for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir.Path()))
            ++files;
        return files;
    };
    const int before = count();

    // The next save of the document removes the copy its killed writer left.
    pagehost::testing::TestHost host;
    auto& documents = pagehost::DocumentService::Of(host.host());
    documents.Save(documents.Open(doc));
    EXPECT_EQ(count(), before - 1);
    EXPECT_NE(Slurp(doc), original);
}

}  // namespace
