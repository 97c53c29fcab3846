// The packet of a document's exempi object, serialised without the toolkit
// ever writing it whole.
//
// The toolkit builds its serialisation in strings that it grows and copies:
// a packet of tens of megabytes takes about three times its size beside the
// object while it is made. Most of such a packet is a few long simple
// properties (a stored description's pieces). For the serialisation each of
// them stands in the object as a short marker of its own, and is put back
// right after; the packet is the toolkit's text with each marker's place
// taken by the property's value, escaped as the toolkit escapes element
// text. The values are read from the object again each time the pieces are
// handed out, so the packet is never whole in memory.
//
// The stored bytes are the toolkit's own: the escaping is held against the
// toolkit's once per process, and a serialisation whose markers do not
// stand alone as element text is dropped for the toolkit's plain one.
#pragma once

#include <exempi/xmp.h>

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "format/PacketText.h"

namespace pagehost {

class DeferredXmp;

class SerialisedXmp final : public PacketText {
public:
    // Serialises `xmp` as xmp_serialize does with no options and the
    // default padding; an object the toolkit cannot serialise gives an
    // empty packet.
    // REQUIRES: `xmp` outlives this object and stays as it is meanwhile.
    explicit SerialisedXmp(XmpPtr xmp);
    // Serialises `xmp`, in which the values of `held` stand as its markers,
    // with each value in its marker's place, never asking the toolkit for
    // one. Held() tells whether it could: every marker in the toolkit's text
    // stood alone as the text of its element, once, and every value is one
    // the toolkit writes as AppendXmpElementText does; else the object is
    // left for the caller to fill (DeferredXmp::PutInto) and serialise.
    // REQUIRES: `xmp` and `held` outlive this object and stay as they are
    // meanwhile.
    SerialisedXmp(XmpPtr xmp, const DeferredXmp& held);

    void ForEachPiece(const std::function<void(std::string_view)>& take) const override;
    std::size_t Size() const override { return fSize; }

    // Whether the packet is `text`, byte for byte.
    bool Matches(std::string_view text) const;

    // How many properties stand apart from the toolkit's text.
    std::size_t LiftedCount() const { return fLifted.size(); }
    // Whether the values stand apart as held values.
    bool Held() const { return fHeld != nullptr; }

private:
    struct Lifted {
        std::string schema;
        std::string path;
        std::size_t at;     // where its value goes in fFrame
        std::size_t index;  // its marker's
    };

    void SerialisePlainly();
    bool SerialiseLifted(const std::vector<Lifted>& candidates);
    // Makes fFrame of `text` without the markers at `places` (place ->
    // marker index, each index once) and notes each in fLifted, named as
    // in `candidates` when given.
    void CutMarkers(const std::string& text, std::string_view nonce,
                    const std::map<std::size_t, std::size_t>& places,
                    const std::vector<Lifted>* candidates);

    XmpPtr fXmp;
    const DeferredXmp* fHeld = nullptr;
    // The toolkit's text, without the lifted values.
    std::string fFrame;
    // In the order of their places in fFrame.
    std::vector<Lifted> fLifted;
    std::size_t fSize = 0;
    // Whether fLifted is in the object's order too.
    bool fInObjectOrder = false;
};

}  // namespace pagehost
