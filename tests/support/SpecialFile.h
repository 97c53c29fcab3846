// Names that stand for no regular file, as a careless or hostile user may
// leave them where the host keeps its own files: a named pipe (which a
// reader that opens it waits on), a socket, a folder, a device, and links to
// a pipe and to a device. Each is made at a path given and kept until the
// object goes; a pipe is watched (FifoWatch.h), so a reader that opens it is
// caught instead of hanging the test. The device is the test's own, made in
// the test's folder with the null device's numbers, never the system's: a
// writer whose refusal failed would replace it, not the machine's
// /dev/null.
#pragma once

#include <sys/stat.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "support/FifoWatch.h"

namespace pagelume::test {

enum class SpecialKind { kNamedPipe, kSocket, kFolder, kDevice, kLinkToPipe, kLinkToDevice };

// Every kind, for a table of cases. Only root may make devices: for others
// (and where even root may not) the device kinds are left out.
std::vector<SpecialKind> AllSpecialKinds();

class SpecialFile {
public:
    // Makes `path` stand for `kind`; what a link names (a pipe, a device) is
    // made beside it. Throws when it cannot.
    SpecialFile(SpecialKind kind, std::filesystem::path path);
    ~SpecialFile();
    SpecialFile(const SpecialFile&) = delete;
    SpecialFile& operator=(const SpecialFile&) = delete;

    // For a test's trace: "a link to a named pipe".
    std::string Name() const;
    // What the path stands for, as the host's messages say it: "a named
    // pipe", "a socket", "a folder", "a device".
    std::string Kind() const;
    // Whether a reader opened the pipe (never for the other kinds).
    bool Opened() const;
    // Whether the path, and what it stands for, are as they were made: the
    // same link, the same file of the same kind, a folder still empty.
    bool AsMade() const;

private:
    SpecialKind fKind;
    std::filesystem::path fPath;
    std::filesystem::path fTarget;  // what the path stands for, links followed
    std::unique_ptr<FifoWatch> fWatch;
    int fSocket = -1;
    struct stat fMade {};
};

}  // namespace pagelume::test
