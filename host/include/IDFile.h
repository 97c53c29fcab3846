// IDFile: the host's file object. It names one file (or folder) by its full
// POSIX path, whether or not the file exists; an empty IDFile names nothing.
// Make one from a host path text with FileUtils::PMStringToIDFile.
#pragma once

#include <string>

class IDFile {
public:
    IDFile() = default;
    // REQUIRES: `posixPath` is absolute or empty.
    explicit IDFile(std::string posixPath) : fPath(std::move(posixPath)) {}

    const std::string& GetPosixPath() const { return fPath; }
    bool IsEmpty() const { return fPath.empty(); }

    bool operator==(const IDFile& other) const { return fPath == other.fPath; }
    bool operator!=(const IDFile& other) const { return fPath != other.fPath; }

private:
    std::string fPath;
};
