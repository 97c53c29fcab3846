// Asks whether someone holds the flock of a folder. A flock belongs to an
// open file description, so a lock taken through another open of the folder
// conflicts with it even in the same process: the probe sees the process's
// own locks as another process would, without starting one.
#pragma once

#include <filesystem>
#include <iosfwd>

namespace pagelume::test {

enum class FolderLockState {
    kFree,
    kLocked,
    kUnknown,  // the folder cannot be opened, or flock failed for another cause
};

// The state of `folder`'s lock, tried without waiting; a lock the probe gets
// is let go at once.
FolderLockState ProbeFolderLock(const std::filesystem::path& folder);

// For a test's failure message: "free", "locked", "unknown".
std::ostream& operator<<(std::ostream& out, FolderLockState state);

}  // namespace pagelume::test
