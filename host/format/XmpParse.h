// Parsing a packet into an exempi object, as xmp_new does, without the
// toolkit parsing its long element texts.
//
// The toolkit keeps a node for every piece of character data that expat
// reports, and expat reports every entity and character reference as a
// piece of its own: a stored description, an XML text escaped into its
// packet, takes the toolkit some three times its size while it is parsed,
// and its time. A long text that is plain character data (text and the
// references the toolkit itself writes) is read here instead: the toolkit
// parses the packet with a short marker in its place, and the property that
// holds the marker takes the text when it is asked for: an opened document
// whose stored description is replaced on save never reads the old one.
// Only a marker found again, unchanged, as the value of a simple property of
// its own with no options is taken so; anything else has the toolkit parse
// the packet as it is.
#pragma once

#include <exempi/xmp.h>

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "format/XmpElementText.h"

namespace pagehost {

// A long text of a packet whose property's value is read only when asked
// for: where its element text stands in the packet.
struct DeferredText {
    std::string schema;
    std::string path;
    std::size_t begin;
    std::size_t end;
    // The text as the toolkit writes the value.
    ElementTextShape written;
};

// The object of a packet, with a marker in the place of each long text.
// Owns the object.
class ParsedPacket {
public:
    static constexpr std::size_t kNoText = ~std::size_t{0};

    ParsedPacket() = default;
    // An object that holds every value.
    explicit ParsedPacket(XmpPtr xmp);
    // An object whose properties `texts` hold markers made with `nonce`.
    ParsedPacket(XmpPtr xmp, std::string nonce, std::vector<DeferredText> texts);
    ~ParsedPacket();
    ParsedPacket(ParsedPacket&& other) noexcept;
    ParsedPacket& operator=(ParsedPacket&& other) noexcept;
    ParsedPacket(const ParsedPacket&) = delete;
    ParsedPacket& operator=(const ParsedPacket&) = delete;

    XmpPtr Object() const { return fXmp; }
    // Hands the object to the caller, who then owns it; the texts stay.
    XmpPtr Release();
    // The texts whose properties hold markers, by marker index.
    const std::vector<DeferredText>& Texts() const { return fTexts; }
    // The marker of text `index`.
    std::string Marker(std::size_t index) const;
    // What the markers are made with.
    const std::string& Nonce() const { return fNonce; }
    // The index of the text whose marker `value` is; kNoText for any other
    // value. No value of the packet itself is a marker.
    std::size_t IndexOfMarker(std::string_view value) const;

private:
    XmpPtr fXmp = nullptr;
    std::string fNonce;
    std::vector<DeferredText> fTexts;
};

// A long plain text of a packet that goes to the toolkit as a marker.
struct LiftedText {
    std::size_t begin;
    std::size_t end;
    // The pieces of character data that the text is to an XML parser (each
    // reference, each line break, each run between them).
    std::size_t pieces;
    // The text as the toolkit writes the value.
    ElementTextShape written;
};

// How a packet goes to the toolkit: whole (no texts), or as `reduced`, the
// packet with a marker made with `nonce` in the place of each text.
struct PacketPlan {
    std::string nonce;
    std::string reduced;
    std::vector<LiftedText> texts;
};

// Markers read "pagelume", a nonce (16 hex digits, chosen so that the
// packet does not hold it), "n" and the text's index in decimal.
constexpr std::string_view kMarkerWord = "pagelume";
std::string MarkerNonce();
// The marker of text `index` of a plan made with `nonce`.
std::string MarkerText(std::string_view nonce, std::size_t index);
// The index that marker `value` made with `nonce` stands for, when it is
// below `count`; ParsedPacket::kNoText for any other value.
std::size_t MarkerIndex(std::string_view nonce, std::string_view value, std::size_t count);

// The places in `text`, a toolkit's serialisation, of the markers made
// with `nonce`, each with its index (below `count`): none when one does not
// stand alone as the text of its element, an index stands twice, or the
// nonce stands anywhere else.
std::optional<std::map<std::size_t, std::size_t>> MarkerPlaces(std::string_view text,
                                                               std::string_view nonce,
                                                               std::size_t count);

PacketPlan PlanPacket(std::string_view packet);

// The object of `packet` parsed as `plan` (PlanPacket's of this packet)
// tells, its long plain texts left as markers; a null object when the
// toolkit refuses the packet.
// REQUIRES: the toolkit is initialised.
ParsedPacket ParsePlanned(std::string_view packet, PacketPlan plan);
// The same with the packet's own plan.
ParsedPacket ParsePacketDeferred(std::string_view packet);

// The value of a deferred text of `packet`; none when `packet` is not the
// text it was found in.
std::optional<std::string> DeferredValue(std::string_view packet, const DeferredText& text);

// Sets every deferred text of `parsed`, a parse of `packet`, into its
// object. False when one could not be set.
bool CompleteParsedPacket(ParsedPacket& parsed, std::string_view packet);

// The whole object of `packet`, or null when the toolkit refuses it. The
// caller owns the object.
// REQUIRES: the toolkit is initialised.
XmpPtr ParsePacket(std::string_view packet);

// How many texts the last parse of this thread read apart (for tests).
std::size_t LastParseLiftedCount();

}  // namespace pagehost
