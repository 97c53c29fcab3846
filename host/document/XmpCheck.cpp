#include "document/XmpCheck.h"

#include <exempi/xmp.h>

namespace pagehost {

namespace {

// The toolkit counts its initialisations; one for the life of the process
// is enough and never undoes another user's.
bool toolkitReady() {
    static const bool ready = xmp_init();
    return ready;
}

}  // namespace

bool isWellFormedXmp(const std::string& packet) {
    if (!toolkitReady()) {
        return false;
    }
    XmpPtr xmp = xmp_new(packet.data(), packet.size());
    if (xmp == nullptr) {
        return false;
    }
    xmp_free(xmp);
    return true;
}

}  // namespace pagehost
