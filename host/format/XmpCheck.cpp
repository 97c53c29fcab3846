#include "format/XmpCheck.h"

#include <functional>
#include <mutex>
#include <string_view>

namespace pagehost {

namespace {

// The toolkit counts its initialisations; one for the life of the process
// is enough and never undoes another user's.
bool toolkitReady() {
    static const bool ready = xmp_init();
    return ready;
}

// The object of the last packet that passed, with what tells that text.
struct CheckedPacket {
    std::mutex lock;
    XmpPtr xmp = nullptr;
    const char* data = nullptr;
    std::size_t size = 0;
    std::size_t hash = 0;

    // Lets go of the kept object; the lock is held.
    void clear() {
        if (xmp)
            xmp_free(xmp);
        xmp = nullptr;
        data = nullptr;
        size = 0;
        hash = 0;
    }
};

CheckedPacket& lastChecked() {
    static CheckedPacket checked;
    return checked;
}

std::size_t hashOf(const std::string& packet) {
    return std::hash<std::string_view>()(std::string_view(packet));
}

}  // namespace

bool isWellFormedXmp(const std::string& packet) {
    if (!toolkitReady()) {
        return false;
    }
    XmpPtr xmp = xmp_new(packet.data(), packet.size());
    CheckedPacket& checked = lastChecked();
    std::lock_guard<std::mutex> hold(checked.lock);
    checked.clear();
    if (xmp == nullptr) {
        return false;
    }
    checked.xmp = xmp;
    checked.data = packet.data();
    checked.size = packet.size();
    checked.hash = hashOf(packet);
    return true;
}

XmpPtr takeCheckedXmp(const std::string& packet) {
    CheckedPacket& checked = lastChecked();
    std::lock_guard<std::mutex> hold(checked.lock);
    if (!checked.xmp || checked.data != packet.data() || checked.size != packet.size() ||
        checked.hash != hashOf(packet)) {
        return nullptr;
    }
    XmpPtr xmp = checked.xmp;
    checked.xmp = nullptr;
    checked.clear();
    return xmp;
}

}  // namespace pagehost
