// What reading an XMP packet into the toolkit (exempi) costs, told by one
// pass of expat over it, before the toolkit sees it.
//
// The toolkit keeps a node for every piece of character data the XML parser
// reports, and expat reports each character or entity reference and each
// line break as a piece of its own: a packet dense with "&amp;" takes some
// 40 times its size. Finding a property among its siblings walks them one
// by one, so an element with tens of thousands of properties takes minutes.
// Both are bounded before the toolkit is asked.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string_view>

#include "format/PacketText.h"
#include "format/XmpParse.h"

namespace pagehost {

struct XmpCost {
    // Memory the toolkit takes to hold the packet, estimated from its size
    // and its pieces.
    std::uint64_t bytes = 0;
    // Sibling comparisons while the toolkit finds properties: the sum, over
    // the elements that are no arrays, of the square of their children and
    // attributes.
    std::uint64_t lookups = 0;
    // The deepest nesting of elements: the toolkit reads and frees its
    // tree recursively, a call or more per level.
    std::size_t depth = 0;
    // False when the estimate stopped as soon as the packet was sure to
    // cost more than its budget: `bytes`, `lookups` and `depth` are then
    // the least it costs.
    bool complete = true;
};

// How deep a packet's elements may nest: many times what a description
// needs (structures in arrays in structures stay under 20), and well
// within the stack of any thread.
constexpr std::size_t kMaxXmpDepth = 512;

// The lookups a packet may cost: kXmpLookupsPerByte for every byte of the
// document that holds it, and kXmpLookupAllowance (about a second of the
// toolkit's search) besides. A lookup takes the toolkit some 8 ns and
// reading a byte of the document a few times that, so the search stays a
// share of the opening however large the file. What the host stores itself
// passes: a description in pieces of 30000 bytes (some 13,000 pieces for a
// 5,000-page catalogue) up to about 1.8 GB.
constexpr std::uint64_t kXmpLookupAllowance = 100'000'000;
constexpr std::uint64_t kXmpLookupsPerByte = 2;

// What a packet's reading may cost: `bytes` for XmpCost::bytes (the
// opening's budget less the model's copy of the packet), `lookups` for
// XmpCost::lookups.
struct XmpBudget {
    std::uint64_t bytes = std::numeric_limits<std::uint64_t>::max();
    std::uint64_t lookups = std::numeric_limits<std::uint64_t>::max();
};

// The budget of a packet of `packetBytes` in a document of `documentBytes`
// (Limits.h: kOpeningMemoryFactor times the document's size and
// kOpeningAllowanceBytes; the lookups above).
XmpBudget XmpBudgetFor(std::uintmax_t packetBytes, std::uintmax_t documentBytes);

// What a text of `bytes` bytes that expat reports as `pieces` pieces of
// character data adds to XmpCost::bytes.
std::uint64_t XmpTextCost(std::uint64_t bytes, std::uint64_t pieces);

// The least size of a document in which a packet of `packetBytes` that
// costs `cost` is read.
std::uintmax_t LeastDocumentBytes(const XmpCost& cost, std::uintmax_t packetBytes);

// The cost of `packet`; a packet that is not well-formed XML costs what was
// read up to its fault (the toolkit then refuses it). With a budget, the
// estimate stops as soon as the packet is sure to exceed it: before expat
// has read the whole of a start tag whose attributes alone exceed it.
XmpCost EstimateXmpCost(std::string_view packet, const XmpBudget& budget = {});
XmpCost EstimateXmpCost(const PacketText& packet, const XmpBudget& budget = {});
// The same for `packet` read as `plan` tells: expat reads the reduced
// packet, and each lifted text counts by its bytes and pieces.
XmpCost EstimateXmpCost(const PacketPlan& plan, std::string_view packet,
                        const XmpBudget& budget = {});

// Refuses, with a DocumentError at "xmp", a packet whose reading would take
// the opening of a document of `documentBytes` past its memory budget
// (Limits.h; the model keeps the packet besides), whose properties would
// cost the toolkit more lookups than a document of that size may (above),
// or whose elements nest deeper than kMaxXmpDepth.
void CheckXmpCost(std::string_view packet, std::uintmax_t documentBytes);
void CheckXmpCost(const PacketText& packet, std::uintmax_t documentBytes);
// The same for a packet of `packetBytes` whose cost is known. `saved`: the
// cost is that of the packet as this host saves it, in a document of
// `documentBytes` as this host saves it, and the refusal says so.
void CheckXmpCost(const XmpCost& cost, std::uintmax_t packetBytes, std::uintmax_t documentBytes,
                  bool saved = false);

}  // namespace pagehost
