// Keeping what a file name stands for while a run of atomic writes
// (core/AtomicFile.h) replaces it, so that a run that fails part way can
// put it back: a save as or a save a copy writes its new file, then writes
// it again once a responder has changed the metadata, and when that second
// write fails the file must be as it was before the save.
#pragma once

#include <sys/types.h>

#include <filesystem>

namespace pagehost {

class KeptFile {
public:
    // Notes what `target` names (its links followed as the writer follows
    // them). A regular file there is kept under a second name beside it, a
    // temporary's (AtomicFile.h TemporaryNameFor), held locked so that no
    // write takes it for one a dead writer left; a process that dies with
    // it leaves that name to the next write's clean-up. A file that cannot
    // be kept (a file system without hard links) is not: Restore() then
    // leaves the name as the run left it.
    explicit KeptFile(const std::filesystem::path& target);
    // The second name goes; the file stays where the run left it.
    ~KeptFile();
    KeptFile(const KeptFile&) = delete;
    KeptFile& operator=(const KeptFile&) = delete;

    // Notes the file that the name stands for now: the one just written.
    void Written();
    // Makes the name stand for what it stood for when this object was made
    // (the file kept, or nothing), provided it still stands for the file
    // Written() saw: a file put there since by someone else is left alone.
    void Restore() noexcept;

private:
    // The name, links followed; empty when what it stood for is not known
    // or could not be kept.
    std::filesystem::path fFile;
    // The second name of the file kept; empty when the name stood for none.
    std::filesystem::path fKept;
    // The file kept, open and locked; -1 when none.
    int fFd = -1;
    bool fWritten = false;
    dev_t fWrittenDevice = 0;
    ino_t fWrittenInode = 0;
};

}  // namespace pagehost
