// Whether a document's text is byte for byte what the writer writes for the
// model read from it, so that a save of that model, unchanged, may copy the
// file instead of formatting it again. Told without a second pass over the
// packet, which is most of a file with a description: the reader finds
// while decoding the packet whether its escaping is the writer's own
// (JsonText.h), and the rest of the text is compared with the writer's text
// of the model without a packet, a small part of such a file.
//
// That comparison formats the rest of the text again and holds it while the
// model is built, so it is made only where it is cheap beside what a copy
// saves: the rest is small, or the packet is most of the file. Any other
// text counts as not the writer's own, and its saves format the model.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "format/DocumentModel.h"
#include "format/JsonText.h"

namespace pagehost {

// How the writer puts a packet: as the last member of the top-level object,
// which its text would otherwise close with "\n}", then a line break.
constexpr std::string_view kPacketMemberStart = ",\n  \"xmp\": \"";
constexpr std::string_view kPacketMemberEnd = "\"\n}";

// The text outside the packet is compared when it is no larger than this,
// or than a quarter of the packet.
constexpr std::size_t kSmallTextOutsidePacket = std::size_t{1} << 20;

// What the reader learns of the packet while it reads the text.
struct PacketPlace {
    // Where the body of the top-level "xmp" string stands, when the text has
    // one the reader could find.
    std::optional<JsonSpan> span;
    // The reader read that body apart, and its escaping is what the writer
    // writes for the packet it decodes to.
    bool writersOwn = false;
};

class WrittenForm {
public:
    // A form that matches no document.
    WrittenForm() = default;
    // Keeps what the check needs of the document's `text`: the part before
    // the packet, or all of a text without one.
    WrittenForm(std::string_view text, const PacketPlace& packet);

    // Whether the text is FormatDocument(document) byte for byte.
    // REQUIRES: `document` is the model read from the text.
    bool Matches(const Document& document) const;

private:
    bool fPossible = false;
    bool fHasPacket = false;
    // The text up to the packet member, or all of it when there is none.
    std::string fRest;
};

}  // namespace pagehost
