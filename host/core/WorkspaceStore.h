// The workspace file (workspace.db in the host's home folder): the streamed
// state of every persistent implementation on the workspace boss.
//
// Layout, big-endian: "PHWS", version 1, entry count, then per entry the
// implementation ID, the byte length and the bytes that the implementation's
// read-write function wrote. Entries of implementations that no loaded
// plug-in provides are kept and written back unchanged.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "IDType.h"
#include "PMTypes.h"

namespace pagehost {

class DataBase;

class WorkspaceStore {
public:
    explicit WorkspaceStore(std::filesystem::path file) : fFile(std::move(file)) {}

    // Reads the file and streams each entry into the workspace's root boss.
    // A missing file is a fresh workspace. A damaged file (bad header, an
    // entry that runs past the end, a stream that ends early) is reported
    // once; whatever could be read is kept. A file that cannot be read, or
    // a name that stands for no regular file (a named pipe, a socket, a
    // device, a folder: never opened, core/RegularFile.h), is reported in
    // one line and the workspace starts fresh.
    void Load(DataBase& workspace);
    // Streams every constructed persistent implementation of the root boss
    // and writes the file atomically. A write that fails is reported (once
    // while the same fault repeats) and the file keeps its last state.
    void Save(DataBase& workspace);

    const std::filesystem::path& File() const { return fFile; }

    // While held, a failed write is kept for the holder instead of being
    // reported: a command that stores what its user asked for (the options
    // dialog) fails with the fault itself.
    void HoldFaults() { fHolding = true; }
    // Ends holding; answers the fault of the last write made meanwhile
    // (empty when it succeeded or there was none), which then counts as
    // reported.
    std::string TakeHeldFault();

private:
    void Fault(const std::string& text);

    std::filesystem::path fFile;
    std::map<ImplementationID, std::vector<uchar>> fEntries;
    bool fHolding = false;
    std::string fHeld;
    std::string fReported;
};

}  // namespace pagehost
