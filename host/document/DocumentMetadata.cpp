#include "document/DocumentMetadata.h"

#include <utility>

#include "core/HostTiming.h"
#include "format/ToolkitString.h"
#include "format/XmpCheck.h"
#include "format/XmpElementText.h"

namespace pagehost {

namespace {

// Values this long are held apart from the exempi object (HoldXmpValue).
constexpr std::size_t kHeldXmpBytes = 4096;

}  // namespace

DocumentMetadata::DocumentMetadata(std::string& text, ParsedPacket parsed,
                                   std::uintmax_t packetNeeds)
    : fText(text), fPacketNeeds(packetNeeds) {
    // The reader's check has just parsed this packet; its object is the one
    // the first metadata call would make again.
    if (!fText.empty()) {
        if (!parsed.Object())
            parsed = TakeCheckedPacket(fText);
        fXmp.reset(parsed.Release());
        if (fXmp && !parsed.Texts().empty()) {
            // The stored text is the packet while nothing changes it, and
            // the long values are read from it when asked for.
            fDeferred = std::make_shared<DeferredXmp>(std::move(fText), std::move(parsed));
            std::string().swap(fText);
            fPacketRevision = kNoPacketRevision;
        }
    }
    // A packet that exempi wrote is what exempi writes for the object: the
    // object then stands for it alone, and the text, tens of megabytes with
    // a description, goes.
    if (fXmp && !fDeferred) {
        ScopedHostWork timing(HostWork::Metadata);
        SerialisedXmp packet(fXmp.get());
        if (packet.Matches(fText)) {
            std::string().swap(fText);
            fPacketRevision = kNoPacketRevision;
            fOpenedPacket.emplace(std::move(packet));
        }
    }
}

XmpPtr DocumentMetadata::Xmp() {
    XmpPtr xmp = XmpWithMarkers();
    if (fDeferred && fDeferred->Wanted()) {
        ScopedHostWork timing(HostWork::Metadata);
        fDeferred->PutInto(xmp);
        // Unchanged, the stored text is still the packet.
        if (fXmpRevision != 0)
            fDeferred.reset();
    }
    return xmp;
}

void DocumentMetadata::XmpPropertyReplaced(const std::string& schema, const std::string& name) {
    if (fDeferred)
        fDeferred->Forget(schema, name);
    MarkXmpChanged();
}

bool DocumentMetadata::HoldXmpValue(const std::string& schema, const std::string& name,
                                    const std::string& value) {
    // Short values cost the toolkit little; a value it writes otherwise
    // than as it stands would make every write of the packet ask it for all
    // of them.
    if (value.size() < kHeldXmpBytes || !IsPlainElementText(value))
        return false;
    ToolkitString registered;
    if (!xmp_namespace_prefix(schema.c_str(), registered.get()))
        return false;
    std::string path(registered.view());  // "prefix:"
    const std::size_t colon = name.find(':');
    if (colon == std::string::npos)
        path += name;
    else if (name.compare(0, colon + 1, path) == 0)
        path = name;
    else
        return false;
    XmpPtr xmp = XmpWithMarkers();
    if (!xmp)
        return false;
    if (!fDeferred)
        fDeferred = std::make_shared<DeferredXmp>();
    if (!xmp_set_property(xmp, schema.c_str(), path.c_str(), fDeferred->NextMarker().c_str(), 0)) {
        if (!fDeferred->Wanted())
            fDeferred.reset();
        return false;
    }
    fDeferred->Hold(schema, std::move(path), value);
    MarkXmpChanged();
    return true;
}

bool DocumentMetadata::WithXmpTopValue(const std::string& schema, const std::string& name,
                                       const std::function<void(std::string_view)>& take) {
    if (fDeferred && fDeferred->WithWantedValue(schema, name, take))
        return true;
    XmpPtr xmp = XmpWithMarkers();
    ToolkitString value;
    std::uint32_t options = 0;
    if (!xmp || !xmp_get_property(xmp, schema.c_str(), name.c_str(), value.get(), &options))
        return false;
    take(fDeferred ? fDeferred->ValueOf(value.view()) : value.view());
    return true;
}

void DocumentMetadata::MarkXmpChanged() {
    ++fXmpRevision;
    std::string().swap(fText);
    fOpenedPacket.reset();
    if (fDeferred && !fDeferred->Wanted())
        fDeferred.reset();
}

XmpPtr DocumentMetadata::XmpWithMarkers() {
    if (!fXmp) {
        fXmp.reset(fText.empty() ? xmp_new_empty() : xmp_new(fText.data(), fText.size()));
        // The reader refuses packets the toolkit cannot parse; an object is
        // always there.
        if (!fXmp)
            fXmp.reset(xmp_new_empty());
    }
    return fXmp.get();
}

void DocumentMetadata::SerialiseXmp(std::optional<SerialisedXmp>& packet) {
    // Values held apart are read from where they are held, never looked up
    // by name in the object.
    if (fDeferred && fDeferred->Wanted())
        packet.emplace(XmpWithMarkers(), *fDeferred);
    if (!packet || !packet->Held())
        packet.emplace(Xmp());
}

const std::string& DocumentMetadata::XmpPacket() {
    if (fXmpRevision == 0 && fDeferred)
        return fDeferred->Packet();
    if (!fXmp || fPacketRevision == fXmpRevision)
        return fText;
    ScopedHostWork timing(HostWork::Metadata);
    // The old text goes before the new one is made: both can be large.
    std::string().swap(fText);
    std::optional<SerialisedXmp> packet;
    SerialiseXmp(packet);
    fText = packet->Text();
    fPacketRevision = fXmpRevision;
    return fText;
}

const PacketText* DocumentMetadata::PacketToWrite::Text() const {
    if (fStored)
        return &*fStored;
    if (fMade)
        return &*fMade;
    return fOpened;
}

DocumentMetadata::PacketToWrite DocumentMetadata::ForWrite() {
    PacketToWrite packet;
    // A packet unchanged since the opening is the one the reader checked
    // (the object serialises to the text it was read from, or the text is
    // kept).
    packet.fCheckedFor = fXmpRevision == 0 ? fPacketNeeds : 0;
    if (fXmpRevision == 0 && fDeferred) {
        packet.fStored.emplace(fDeferred->Packet());
        return packet;
    }
    if (!fXmp || fPacketRevision == fXmpRevision)
        return packet;
    std::string().swap(fText);
    if (fXmpRevision == 0 && fOpenedPacket) {
        packet.fOpened = &*fOpenedPacket;
        return packet;
    }
    ScopedHostWork timing(HostWork::Metadata);
    SerialiseXmp(packet.fMade);
    return packet;
}

}  // namespace pagehost
