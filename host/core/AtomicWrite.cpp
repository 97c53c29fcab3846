/*
 * Writes bytes to a mkstemp temporary beside the target, sets it to 0644, fsyncs and closes it,
 * renames it over the target, then fsyncs the folder. Each failing step removes the temporary and
 * reports through `error` with the errno text.
 */
#include "core/AtomicWrite.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "core/FaultSwitches.h"

namespace pagehost {

bool WriteFileAtomically(const std::filesystem::path& target, std::string_view bytes,
                         std::string* error) {
    // The message is built before the temporary is unlinked, so unlink's errno does not replace
    // that of the step that failed.
    auto fail = [&](const std::string& what, const std::string& temp) {
        if (error)
            *error = what + ": " + std::strerror(errno);
        if (!temp.empty())
            ::unlink(temp.c_str());
        return false;
    };
    const std::filesystem::path dir = target.has_parent_path() ? target.parent_path() : ".";
    // mkstemp turns the six X's into random characters and creates the file exclusively, so no
    // existing file is reused; "notes.txt" in "docs" gives "docs/.notes.txt.XXXXXX".
    std::string temp = (dir / ("." + target.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkstemp(temp.data());
    if (fd < 0)
        return fail("cannot create a file in " + dir.string(), "");
    size_t done = 0;
    // write may take fewer bytes than asked; the loop resumes from `done`, and EINTR retries the
    // same range.
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            ::close(fd);
            return fail("cannot write " + temp, temp);
        }
        done += static_cast<size_t>(n);
    }
    // The fixed 0644 replaces the temporary's creation mode whatever mode the old target had.
    if (::fchmod(fd, 0644) != 0 || ::fsync(fd) != 0) {
        ::close(fd);
        return fail("cannot flush " + temp, temp);
    }
    if (::close(fd) != 0)
        return fail("cannot close " + temp, temp);
    if (FaultSwitches::Instance().IsOn(faults::kDieBeforeRename)) {
        // Stands in for a crash between the write and the rename.
        ::_exit(86);
    }
    if (::rename(temp.c_str(), target.c_str()) != 0)
        return fail("cannot replace " + target.string(), temp);
    // Make the rename itself durable.
    const int dirfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (dirfd >= 0) {
        ::fsync(dirfd);
        ::close(dirfd);
    }
    return true;
}

}  // namespace pagehost
