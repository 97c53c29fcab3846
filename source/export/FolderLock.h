// FolderLock: an exclusive advisory lock (flock) on a folder, held from
// construction to destruction. It serialises, between processes, work on a
// file of that folder that others do too. The folder is locked rather than
// the file: a file replaced by rename gets a new inode under the same name,
// so a lock on it would not be seen by the next process; the folder stays.
// The kernel drops the lock when its holder dies, so nobody waits on a dead
// process. Plain POSIX; the descriptor is closed on exec, so a child process
// never keeps the lock. Not copyable.
#pragma once

#include <string>

class FolderLock {
public:
    // Blocks until it holds the lock on the folder of the POSIX path
    // `filePath` ("." for a bare name). A missing folder is made first (with
    // the folders above it), as the export into it would. Where the folder
    // cannot be made, opened or locked, or `filePath` is empty, it holds
    // nothing and the caller goes on unguarded.
    explicit FolderLock(const std::string& filePath);
    ~FolderLock();

    FolderLock(FolderLock const&) = delete;
    FolderLock& operator=(FolderLock const&) = delete;

    bool IsHeld() const { return m_folder >= 0; }

private:
    int m_folder;  // the folder, opened read-only; -1 when nothing is held
};
