// Replacing a file so that no reader, and no crash, ever sees it half
// written: the new contents go to a temporary file beside the target, are
// flushed to the disk, and the temporary is renamed over the target. Used
// for documents, the workspace, the shortcuts and exported files.
//
// The temporary's name is short whatever the target's ("." and a hash of
// the target's name, then a random part), so any name the file system allows
// can be saved. Its writer holds a lock on it until the rename; a later write
// of the same target removes the temporaries whose writer is gone (a process
// killed mid-write), never one that is still being written.
#pragma once

#include <filesystem>
#include <string_view>
#include <system_error>
#include <vector>

#include "core/HeldFile.h"

namespace pagehost {

// Writes `contents` to `target`, replacing it whole. A symbolic link is
// followed: the file it names gets the contents and the link stays. A
// target that the user may not write (no write permission, or no write bit
// at all), or whose owner and group could not be kept, is refused and left
// untouched; so is one that is no regular file (a pipe, a socket, a device,
// a folder), which is never opened. An existing target keeps its
// permission bits, owner and group; a new one gets 0666 less the umask. A
// hard link is broken: the target's name gets the new file, other names
// keep the old contents. On failure the old target is untouched, the
// temporary is removed, and a std::system_error naming the target is
// thrown.
void WriteFileAtomically(const std::filesystem::path& target, std::string_view contents);

// The same with the bytes of the held file `source`, as many as it held
// when it was noted (HeldFile::Note), read from its start. The copy stands
// only if the source is still as noted once it has been copied: a source
// that was written to, or whose name was replaced or removed, since it was
// noted may hold other bytes. Answers false for such a source, having
// written nothing (the caller then writes the contents it means another
// way); throws as WriteFileAtomically does.
bool CopyFileAtomically(const std::filesystem::path& target, const HeldFile& source);

// A new name for a temporary of `file`, in its folder: short whatever the
// file's name, random, so free unless made since. A write of `file` removes
// the temporaries of `file` that nobody holds a lock on (flock, shared or
// exclusive): whoever keeps a file under such a name holds it locked.
std::filesystem::path TemporaryNameFor(const std::filesystem::path& file);

// Removes the temporaries of `file` that nobody holds locked (their writer
// died), as every write of `file` does first.
void RemoveStaleTemporariesOf(const std::filesystem::path& file);

// The file that the writers above replace for `target`: `target` with every
// symbolic link in its last component followed, up to 40 in a row (a link
// relative to its own folder). It need not exist. On failure (more links,
// or a link that cannot be read) answers an empty path and sets `error`.
std::filesystem::path FileNamedBy(const std::filesystem::path& target, std::error_code& error);

// While set, each target that CopyFileAtomically wrote is added to `sink`
// (host/testing/FileCopyWatch.h); null stops it.
void SetFileCopySink(std::vector<std::filesystem::path>* sink);

}  // namespace pagehost
