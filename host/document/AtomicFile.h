// Replacing a file so that no reader, and no crash, ever sees it half
// written: the new contents go to a temporary file beside the target, are
// flushed to the disk, and the temporary is renamed over the target. Used
// for documents and for the workspace.
#pragma once

#include <filesystem>
#include <string_view>

namespace pagehost {

// Writes `contents` to `target`, replacing it whole. An existing target
// keeps its permission bits; a new one gets 0666 less the umask. On failure
// the old target is untouched, the temporary is removed, and a
// std::system_error naming the target is thrown.
void writeFileAtomically(const std::filesystem::path& target, std::string_view contents);

}  // namespace pagehost
