#include "format/WrittenForm.h"

#include <algorithm>
#include <utility>

#include "format/DocumentWriter.h"

namespace pagehost {

namespace {

bool EndsWith(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

}  // namespace

WrittenForm::WrittenForm(std::string_view text, const PacketPlace& packet) {
    const std::size_t packetLength = packet.span ? packet.span->length : 0;
    if (text.size() - packetLength > std::max(kSmallTextOutsidePacket, packetLength / 4))
        return;
    if (!packet.span) {
        fPossible = true;
        fRest.assign(text);
        return;
    }
    const JsonSpan& span = *packet.span;
    const std::string_view before = text.substr(0, span.begin);
    const std::string_view after = text.substr(span.begin + span.length);
    fHasPacket = true;
    fPossible = packet.writersOwn && EndsWith(before, kPacketMemberStart) &&
                after.size() == kPacketMemberEnd.size() + 1 &&
                after.substr(0, kPacketMemberEnd.size()) == kPacketMemberEnd &&
                after.back() == '\n';
    // Only the part before the packet stays, not the packet's memory.
    if (fPossible)
        fRest.assign(before.substr(0, before.size() - kPacketMemberStart.size()));
}

bool WrittenForm::Matches(const Document& document) const {
    // The writer leaves an empty packet out, and a text without a packet
    // member may still hold one the reader did not set apart.
    if (!fPossible || fHasPacket == document.xmp.empty())
        return false;
    const std::string bare = FormatDocument(document, WholePacket({}));
    if (!fHasPacket)
        return bare == fRest;
    // Without a packet the writer closes the object where it would put one.
    constexpr std::string_view kClose = "\n}\n";
    return bare.size() == fRest.size() + kClose.size() && EndsWith(bare, kClose) &&
           std::string_view(bare).substr(0, fRest.size()) == fRest;
}

}  // namespace pagehost
