// The steps on files and folders that the atomic writer (core/AtomicFile.h)
// and KeptFile share: both hold temporaries of one target locked, and the
// clean-up of dead writers' temporaries must open and lock them exactly as
// their holders do.
#pragma once

#include <sys/stat.h>

#include <filesystem>

namespace pagehost {

// Opens `name`, in the folder open as `dirFd` (AT_FDCWD: the working folder),
// to take a lock on it: a lock needs an open file, and the file may allow
// writing only (a temporary carries the bits of the file it replaces), so
// for reading, else for writing. A link is not followed and nothing blocks.
// Answers the descriptor, or -1 with errno set.
int OpenToLock(int dirFd, const char* name);

// Whether `a` and `b` are one file.
bool SameFile(const struct stat& a, const struct stat& b);

// Whether `name` itself (not a link to it) is the file `file`.
bool Names(const std::filesystem::path& name, const struct stat& file);

// The folder that holds `file`: "." for a bare name.
std::filesystem::path FolderOf(const std::filesystem::path& file);

// A change of the names in `folder` reaches the disk only with the folder;
// a folder that cannot be opened is left as it is.
void SyncDirectory(const std::filesystem::path& folder) noexcept;

}  // namespace pagehost
