// The plug-ins' resource files on any text: the checked reader either
// refuses the text with a JsonError or gives a resource file whose IDs and
// strings came from it. The user-interface sections are read from the same
// parsed text by the same checks.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <string_view>

#include "core/CheckedJson.h"
#include "core/ResourceFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const pagehost::ResourceFile file = pagehost::ParseResourceFile(text);
        if (file.pluginName.empty()) {
            std::fprintf(stderr, "ResourceFile: accepted a plug-in without a name\n");
            std::abort();
        }
    } catch (const pagehost::JsonError&) {
        return 0;  // refused, as it may be
    } catch (const std::exception& e) {
        std::fprintf(stderr, "ResourceFile: refused with something else than a JsonError: %s\n",
                     e.what());
        std::abort();
    }
    return 0;
}
