// What a packet costs once this host has saved it with its metadata changed:
// the toolkit's serialisation of the object read from it, the text every
// save of a changed packet writes (document/SerialisedXmp writes the same
// bytes without holding them whole).
//
// The toolkit lays a packet out its own way: each element on a line of its
// own, indented, and each line break and each run of indentation is a piece
// of character data that its parser keeps a node for; properties written as
// attributes become elements; ">" in text becomes a reference. A packet
// read within its budget may cost more, so written, than a document of its
// size may: the reader holds the packet to both, so that what it opens a
// save can write and it can open again.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "format/XmpCost.h"
#include "format/XmpParse.h"

namespace pagehost {

class SavedXmpCost {
public:
    // `parsed` is the toolkit's parse of `stored`, its long texts possibly
    // still markers; `storedCost` the stored packet's cost. Both must
    // outlive this object.
    // REQUIRES: the toolkit is initialised.
    SavedXmpCost(const ParsedPacket& parsed, std::string_view stored, const XmpCost& storedCost);

    // Whether the toolkit writes the packet back byte for byte (then its
    // cost is the stored one). Not told for a parse that holds markers.
    bool Same() const { return fSame; }
    // The cost of the packet as written, and its size.
    const XmpCost& Cost() const { return fCost; }
    std::uint64_t Bytes() const { return fBytes; }
    // The size of the packet as written once the document writer has
    // escaped it into the file's JSON text (one pass over it).
    std::uint64_t JsonBytes() const;

private:
    void CostWhole();

    const ParsedPacket& fParsed;
    std::string_view fStored;
    // The toolkit's text, with the long texts' markers when fMarked.
    std::string fText;
    bool fMarked = false;
    bool fSame = false;
    XmpCost fCost;
    std::uint64_t fBytes = 0;
};

}  // namespace pagehost
