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
    // once; whatever could be read is kept.
    void Load(DataBase& workspace);
    // Streams every constructed persistent implementation of the root boss
    // and writes the file atomically.
    void Save(DataBase& workspace);

    const std::filesystem::path& File() const { return fFile; }

private:
    std::filesystem::path fFile;
    std::map<ImplementationID, std::vector<uchar>> fEntries;
};

}  // namespace pagehost
