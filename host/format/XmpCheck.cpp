#include "format/XmpCheck.h"

#include <functional>
#include <mutex>
#include <string_view>

#include "format/XmpParse.h"

namespace pagehost {

namespace {

// The toolkit counts its initialisations; one for the life of the process
// is enough and never undoes another user's.
bool ToolkitReady() {
    static const bool ready = xmp_init();
    return ready;
}

// The object of the last packet that passed, with what tells that text.
struct CheckedPacket {
    std::mutex lock;
    ParsedPacket parsed;
    const char* data = nullptr;
    std::size_t size = 0;
    std::size_t hash = 0;

    // Lets go of the kept object; the lock is held.
    void Clear() {
        parsed = ParsedPacket();
        data = nullptr;
        size = 0;
        hash = 0;
    }
};

CheckedPacket& LastChecked() {
    static CheckedPacket checked;
    return checked;
}

std::size_t HashOf(const std::string& packet) {
    return std::hash<std::string_view>()(std::string_view(packet));
}

}  // namespace

ParsedPacket ParseCheckedXmp(const std::string& packet, PacketPlan plan) {
    if (!ToolkitReady()) {
        return ParsedPacket();
    }
    return ParsePlanned(packet, std::move(plan));
}

bool IsWellFormedXmp(const std::string& packet) {
    ParsedPacket parsed = ParseCheckedXmp(packet, PlanPacket(packet));
    const bool wellFormed = parsed.Object() != nullptr;
    KeepCheckedPacket(packet, std::move(parsed));
    return wellFormed;
}

void KeepCheckedPacket(const std::string& packet, ParsedPacket parsed) {
    CheckedPacket& checked = LastChecked();
    std::lock_guard<std::mutex> hold(checked.lock);
    checked.Clear();
    if (!parsed.Object())
        return;
    checked.parsed = std::move(parsed);
    checked.data = packet.data();
    checked.size = packet.size();
    checked.hash = HashOf(packet);
}

ParsedPacket TakeCheckedPacket(const std::string& packet) {
    CheckedPacket& checked = LastChecked();
    std::lock_guard<std::mutex> hold(checked.lock);
    if (!checked.parsed.Object() || checked.data != packet.data() ||
        checked.size != packet.size() || checked.hash != HashOf(packet)) {
        return ParsedPacket();
    }
    ParsedPacket parsed = std::move(checked.parsed);
    checked.Clear();
    return parsed;
}

}  // namespace pagehost
