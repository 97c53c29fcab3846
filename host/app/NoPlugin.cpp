#include "app/NoPlugin.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "core/Host.h"

namespace pagehost::app {
namespace {

namespace fs = std::filesystem;

// A plug-in library from the build that made this pagehost (bin/ and
// plugins/ are siblings), as the user can type it from here; "LIB" when the
// build has none.
std::string SuggestedLibrary() {
    std::error_code error;
    const fs::path exe = fs::read_symlink("/proc/self/exe", error);
    if (error)
        return "LIB";
    const fs::path plugins = exe.parent_path().parent_path() / "plugins";
    for (const char* name : {"libPagelume6.so", "libPagelume55.so", "libPagelume4.so"}) {
        const fs::path library = plugins / name;
        if (fs::is_regular_file(library, error)) {
            const fs::path near = fs::proximate(library, error);
            return (error || near.empty() ? library : near).string();
        }
    }
    return "LIB";
}

}  // namespace

bool NoPluginLoaded(Host& host, const std::string& nothing, const std::string& command) {
    if (!host.Plugins().Plugins().empty())
        return false;
    std::fprintf(stderr,
                 "pagehost: no plug-in is loaded, so %s; load one with --plugin, as in: "
                 "pagehost --plugin %s %s\n",
                 nothing.c_str(), SuggestedLibrary().c_str(), command.c_str());
    return true;
}

}  // namespace pagehost::app
