// A file held open after it was read, as a document's file is: its bytes stay
// reachable through the descriptor when its name is replaced (a save renames
// a new file over it) or removed, and its size and times at the reading tell
// whether anything wrote to it since.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <filesystem>

namespace pagehost {

class HeldFile {
public:
    // Holds nothing.
    HeldFile() = default;
    // Opens `file` for reading. On failure holds nothing and sets errno.
    explicit HeldFile(const std::filesystem::path& file);
    ~HeldFile();
    HeldFile(HeldFile&& other) noexcept;
    HeldFile& operator=(HeldFile&& other) noexcept;
    HeldFile(const HeldFile&) = delete;
    HeldFile& operator=(const HeldFile&) = delete;

    bool IsOpen() const { return fFd >= 0; }
    int Fd() const { return fFd; }

    // Notes the file's size and times as they are now: the state the bytes
    // about to be read, or just read, belong to. False when fstat fails.
    bool Note();
    // What Note() saw.
    const struct stat& Noted() const { return fNoted; }
    std::uintmax_t NotedSize() const { return static_cast<std::uintmax_t>(fNoted.st_size); }
    // Whether fstat still shows the noted size, modification and change
    // times, to the nanosecond. Nothing can write to the file without
    // moving its change time; two writes within one tick of the file
    // system's clock are the one thing this cannot tell apart.
    bool Unchanged() const;

private:
    int fFd = -1;
    struct stat fNoted {};
};

}  // namespace pagehost
