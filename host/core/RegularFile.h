// Reading the files the host keeps for itself (the workspace, the shortcuts,
// the plug-ins' resource files) whatever their names have come to stand
// for. A name may be given a named pipe, a socket, a device or a folder, and
// opening a pipe to read waits for a writer that may never come. Only a
// regular file is read: anything else is refused before it is opened, and
// again once it is open (the name may have been given another file in
// between, and the opening does not wait), so nothing here ever waits.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <limits>
#include <stdexcept>
#include <string>

#include "core/HeldFile.h"

namespace pagehost {

// What `mode` stands for when it is no regular file, as the host tells it
// for a file it reads or writes: "it is a named pipe, not a regular file"
// (a socket, a device, a folder).
std::string NotRegularFile(mode_t mode);

// A file that could not be read. what() is one line, "cannot read FILE:
// WHY".
class FileReadError : public std::runtime_error {
public:
    enum class Fault {
        kNoFile,         // nothing by that name (or a folder on its way is none)
        kNoRegularFile,  // a named pipe, a socket, a device, a folder
        kOpening,        // any other fault of opening it: no permission, a loop of links
        kTooLarge,       // more bytes than the caller takes
        kReading,        // a fault of reading it
    };

    FileReadError(Fault fault, const std::filesystem::path& file, std::string why);

    Fault What() const { return fFault; }
    // What stopped the reading, without the file's name: "it is a named
    // pipe, not a regular file", "Permission denied".
    const std::string& Why() const { return fWhy; }

private:
    Fault fFault;
    std::string fWhy;
};

// No limit on a file's size.
constexpr std::uintmax_t kAnySize = std::numeric_limits<std::uintmax_t>::max();

// Opens the regular file `file` (its links followed) to read, and notes it
// (HeldFile::Note). Throws FileReadError.
HeldFile OpenRegularFile(const std::filesystem::path& file);

// The bytes of `held` (opened as `file`), from its start to its end,
// whatever its offset. A file of more than `maxBytes` bytes throws
// FileReadError (kTooLarge), before anything is read when it was noted so
// large.
std::string ReadHeldFile(const HeldFile& held, const std::filesystem::path& file,
                         std::uintmax_t maxBytes = kAnySize);

// The whole of the regular file `file`: OpenRegularFile, then ReadHeldFile.
std::string ReadRegularFile(const std::filesystem::path& file, std::uintmax_t maxBytes = kAnySize);

}  // namespace pagehost
