// DocumentMetadata: an open document's XMP packet, as its text, its exempi
// object (made when first asked for) and the long values held apart from
// that object (document/DeferredXmp.h); how many times the metadata
// interface changed it; and the packet a save writes. The metadata
// interface works on it (document/MetaDataAccess.cpp); the open document
// owns it and asks it for the packet when it writes.
#pragma once

#include <exempi/xmp.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "document/DeferredXmp.h"
#include "document/SerialisedXmp.h"
#include "format/PacketText.h"
#include "format/XmpParse.h"

namespace pagehost {

class DocumentMetadata {
public:
    // `text` is the model's packet (Document::xmp), kept by this object from
    // now on: it holds the packet's text while that is the packet as it
    // stands, and is emptied when the object or the stored text kept here
    // stands for it (it can be tens of megabytes). `parsed` is the reader's
    // parse of `text`, when it holds an object; else `text` is parsed here,
    // as the reader checked it. `packetNeeds` is the least size of a
    // document, as the writer writes it, in which the reader reads this very
    // packet again (ReadDocumentFile's `packetNeeds`); 0 when it was never
    // read from a file.
    // REQUIRES: `text` outlives this object, and nothing else changes it.
    DocumentMetadata(std::string& text, ParsedPacket parsed, std::uintmax_t packetNeeds);
    DocumentMetadata(const DocumentMetadata&) = delete;
    DocumentMetadata& operator=(const DocumentMetadata&) = delete;

    // The document's XMP as an exempi object, parsed from the stored packet
    // on first use (an empty packet gives an empty object), every value in
    // it. Owned here.
    XmpPtr Xmp();
    // The same object, where long values of the stored packet may still be
    // markers (document/DeferredXmp.h): for asking whether a property is
    // there, and for deleting or setting a property at the top of a schema
    // (tell it with XmpPropertyReplaced). A value read from it goes through
    // XmpValues()->ValueOf.
    XmpPtr XmpWithMarkers();
    // What the markers stand for; null when no value was left out.
    std::shared_ptr<const DeferredXmp> XmpValues() const { return fDeferred; }
    // Records that the metadata interface deleted or set property `name` of
    // `schema`, and so changed the packet.
    void XmpPropertyReplaced(const std::string& schema, const std::string& name);
    // Sets `value` of property `name` at the top of `schema` as the metadata
    // interface does with no options, the object holding a marker in its
    // place (see DeferredXmp). False, with nothing changed, for a value not
    // worth holding or one the toolkit would not write as it stands; the
    // caller then sets it into XmpWithMarkers().
    bool HoldXmpValue(const std::string& schema, const std::string& name, const std::string& value);
    // Hands the value of property `name` at the top of `schema` to `take`;
    // false when there is none. A held value is read where it is held, never
    // looked up by name in the object.
    bool WithXmpTopValue(const std::string& schema, const std::string& name,
                         const std::function<void(std::string_view)>& take);
    // Records that the metadata interface changed the packet. The stored
    // text no longer tells the object and goes at once, unless values left
    // out are still read from it: it can be large.
    void MarkXmpChanged();
    bool XmpChanged() const { return fXmpRevision != 0; }
    // Counts the changes to the packet since the document was opened: a
    // save tells from it whether a responder changed the metadata, without
    // serialising the packet to compare.
    std::uint64_t XmpRevision() const { return fXmpRevision; }
    // The packet as it stands: the stored text while nothing changed it,
    // else exempi's serialisation of the object, made when asked for after
    // each change (a save writes it without keeping it). A stored text that
    // is exempi's serialisation of the object is not kept past the opening.
    // Valid until the next change.
    const std::string& XmpPacket();

    // The packet a save writes, as the document writer takes it
    // (format/DocumentWriter.h WriteDocumentFile).
    class PacketToWrite {
    public:
        // The packet apart from the model; null when the model's own
        // packet (`text` above) is the packet.
        const PacketText* Text() const;
        // The least size of a document, as the writer writes it, in which
        // this very packet is read again, as the reader found it
        // (WriteDocumentFile's `packetCheckedFor`); 0 when no reading found
        // it.
        std::uintmax_t CheckedFor() const { return fCheckedFor; }

    private:
        friend class DocumentMetadata;
        std::uintmax_t fCheckedFor = 0;
        std::optional<WholePacket> fStored;
        const SerialisedXmp* fOpened = nullptr;
        std::optional<SerialisedXmp> fMade;
    };
    // The packet for a save: the stored text or the serialisation made at
    // the opening while nothing changed it, else the model's packet while
    // it is the packet as it stands (no object made yet, or XmpPacket made
    // it since the last change), else the object serialised now. A packet
    // apart from the model empties the model's: a changed packet goes into
    // the file from the object, never whole in memory beside the file's
    // text. Valid until the next change.
    PacketToWrite ForWrite();

private:
    struct FreeXmp {
        void operator()(XmpPtr xmp) const { xmp_free(xmp); }
    };

    // Makes `packet` the serialisation of the object, held values in place.
    void SerialiseXmp(std::optional<SerialisedXmp>& packet);

    std::string& fText;
    std::unique_ptr<std::remove_pointer_t<XmpPtr>, FreeXmp> fXmp;
    std::uint64_t fXmpRevision = 0;
    // The revision that fText shows; none when the object alone stands for
    // the packet.
    static constexpr std::uint64_t kNoPacketRevision = ~std::uint64_t{0};
    std::uint64_t fPacketRevision = 0;
    // The least size of a document, as the writer writes it, in which the
    // packet is read again, as the reader found it; it holds while the
    // packet is unchanged (revision 0). 0 when the packet was never read
    // from a file.
    std::uintmax_t fPacketNeeds = 0;
    // The serialisation that matched the stored packet at the opening, kept
    // for the saves while nothing changes the object: making it again walks
    // every long property twice.
    std::optional<SerialisedXmp> fOpenedPacket;
    // The stored packet, when the object holds markers for its long values;
    // kept while the packet is unchanged or a marked value is wanted.
    std::shared_ptr<DeferredXmp> fDeferred;
};

}  // namespace pagehost
