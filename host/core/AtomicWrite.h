// Writes a file so that readers see the old content or the new, never a mix:
// a new file beside the target, flushed to disk, renamed over the target.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace pagehost {

// False with *error set when anything fails; the target is then untouched
// and the temporary file removed.
bool WriteFileAtomically(const std::filesystem::path& target, std::string_view bytes,
                         std::string* error);

}  // namespace pagehost
