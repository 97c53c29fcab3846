#include "format/XmpCost.h"

#include <expat.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "format/DocumentError.h"
#include "format/ExpatFeed.h"
#include "format/Limits.h"
#include "format/OpenStartTag.h"

namespace pagehost {

namespace {

// Bytes the toolkit keeps, measured on its builds: per byte of packet
// (the text, the parser's buffer and the node values), per piece of
// character data, per element and per attribute (the XML node and the XMP
// node made of it).
constexpr std::uint64_t kPerByte = 3;
constexpr std::uint64_t kPerPiece = 200;
constexpr std::uint64_t kPerElement = 500;
constexpr std::uint64_t kPerAttribute = 300;

// A start tag this long is read no further into a packet past its budget.
constexpr std::uint64_t kLongTag = std::uint64_t{1} << 16;

constexpr const char* kRdf = "http://www.w3.org/1999/02/22-rdf-syntax-ns#";

std::uint64_t Saturated(std::uint64_t a, std::uint64_t b) {
    return a > std::numeric_limits<std::uint64_t>::max() - b
               ? std::numeric_limits<std::uint64_t>::max()
               : a + b;
}

struct Counter {
    XML_Parser parser = nullptr;
    XmpCost cost;
    // Children and attributes of each open element; -1 for an array, whose
    // items are appended without a search.
    std::vector<std::int64_t> open;
    // expat ends a run of character data where the bytes it was given end,
    // and goes on with the rest at its next call: the toolkit, given the
    // packet whole, has one piece for it. Where the last run of text ended,
    // and whether no event came since expat was last called.
    std::uint64_t runEnd = std::numeric_limits<std::uint64_t>::max();
    bool freshCall = false;
    // In a CDATA section expat begins a piece at every "]", given the
    // packet whole or not.
    bool inCdata = false;

    void AddLookups(std::int64_t count) {
        if (count <= 0)
            return;
        const auto n = static_cast<std::uint64_t>(count);
        cost.lookups = Saturated(cost.lookups, n * n);
    }
};

// Names come as "URI NAME" (the separator is a space).
bool IsArray(const XML_Char* name) {
    const std::size_t rdf = std::strlen(kRdf);
    if (std::strncmp(name, kRdf, rdf) != 0 || name[rdf] != ' ')
        return false;
    const char* local = name + rdf + 1;
    return std::strcmp(local, "Bag") == 0 || std::strcmp(local, "Seq") == 0 ||
           std::strcmp(local, "Alt") == 0;
}

void XMLCALL OnStart(void* data, const XML_Char* name, const XML_Char** attributes) {
    auto* counter = static_cast<Counter*>(data);
    counter->freshCall = false;
    counter->cost.bytes += kPerElement;
    std::int64_t count = 0;
    for (const XML_Char** a = attributes; *a != nullptr; a += 2)
        ++count;
    counter->cost.bytes += kPerAttribute * static_cast<std::uint64_t>(count);
    if (!counter->open.empty() && counter->open.back() >= 0)
        ++counter->open.back();
    counter->open.push_back(IsArray(name) ? -1 : count);
    counter->cost.depth = std::max(counter->cost.depth, counter->open.size());
    // Refused whatever follows: expat would hold every open element.
    if (counter->cost.depth > kMaxXmpDepth) {
        counter->cost.complete = false;
        XML_StopParser(counter->parser, XML_FALSE);
    }
}

void XMLCALL OnEnd(void* data, const XML_Char*) {
    auto* counter = static_cast<Counter*>(data);
    counter->freshCall = false;
    counter->AddLookups(counter->open.back());
    counter->open.pop_back();
}

void XMLCALL OnText(void* data, const XML_Char* text, int length) {
    auto* counter = static_cast<Counter*>(data);
    const XML_Index at = XML_GetCurrentByteIndex(counter->parser);
    const int bytes = XML_GetCurrentByteCount(counter->parser);
    // A run of text stands as it is read; a reference or a line break does
    // not, and is a piece of its own.
    const bool run = at >= 0 && bytes == length && length > 0 && text[0] != '\n';
    const bool goesOn = run && counter->freshCall &&
                        static_cast<std::uint64_t>(at) == counter->runEnd &&
                        !(counter->inCdata && text[0] == ']');
    counter->runEnd = run ? static_cast<std::uint64_t>(at) + static_cast<std::uint64_t>(bytes)
                          : std::numeric_limits<std::uint64_t>::max();
    counter->freshCall = false;
    if (!goesOn)
        counter->cost.bytes += kPerPiece;
}

void XMLCALL OnCdataStart(void* data) {
    auto* counter = static_cast<Counter*>(data);
    counter->freshCall = false;
    counter->inCdata = true;
}

void XMLCALL OnCdataEnd(void* data) {
    auto* counter = static_cast<Counter*>(data);
    counter->freshCall = false;
    counter->inCdata = false;
}

// Namespace declarations are attributes to the toolkit as well.
void XMLCALL OnNamespace(void* data, const XML_Char*, const XML_Char*) {
    auto* counter = static_cast<Counter*>(data);
    counter->freshCall = false;
    counter->cost.bytes += kPerAttribute;
}

struct ParserFree {
    void operator()(XML_Parser parser) const { XML_ParserFree(parser); }
};

}  // namespace

std::uint64_t XmpTextCost(std::uint64_t bytes, std::uint64_t pieces) {
    return kPerByte * bytes + kPerPiece * pieces;
}

XmpBudget XmpBudgetFor(std::uintmax_t packetBytes, std::uintmax_t documentBytes) {
    const std::uint64_t memory =
        Saturated(kOpeningAllowanceBytes,
                  documentBytes > std::numeric_limits<std::uint64_t>::max() / kOpeningMemoryFactor
                      ? std::numeric_limits<std::uint64_t>::max()
                      : kOpeningMemoryFactor * documentBytes);
    XmpBudget budget;
    budget.bytes = memory > packetBytes ? memory - packetBytes : 0;
    budget.lookups = Saturated(kXmpLookupAllowance, kXmpLookupsPerByte * documentBytes);
    return budget;
}

std::uintmax_t LeastDocumentBytes(const XmpCost& cost, std::uintmax_t packetBytes) {
    const std::uint64_t needed = Saturated(cost.bytes, packetBytes);
    const std::uint64_t forMemory =
        needed > kOpeningAllowanceBytes
            ? (needed - kOpeningAllowanceBytes + kOpeningMemoryFactor - 1) / kOpeningMemoryFactor
            : 0;
    const std::uint64_t forLookups =
        cost.lookups > kXmpLookupAllowance
            ? (cost.lookups - kXmpLookupAllowance + kXmpLookupsPerByte - 1) / kXmpLookupsPerByte
            : 0;
    return std::max(forMemory, forLookups);
}

XmpCost EstimateXmpCost(std::string_view packet, const XmpBudget& budget) {
    return EstimateXmpCost(WholePacket(packet), budget);
}

XmpCost EstimateXmpCost(const PacketText& packet, const XmpBudget& budget) {
    Counter counter;
    const std::unique_ptr<XML_ParserStruct, ParserFree> parser(XML_ParserCreateNS(nullptr, ' '));
    if (!parser)
        return counter.cost;
    counter.parser = parser.get();
    XML_SetUserData(parser.get(), &counter);
    XML_SetElementHandler(parser.get(), OnStart, OnEnd);
    XML_SetCharacterDataHandler(parser.get(), OnText);
    XML_SetStartNamespaceDeclHandler(parser.get(), OnNamespace);
    XML_SetCdataSectionHandler(parser.get(), OnCdataStart, OnCdataEnd);
    std::uint64_t size = 0;
    OpenStartTag tag;
    // What the tag adds to the cost at least, once expat reports it.
    const auto tagBytes = [&]() -> std::uint64_t {
        return tag.IsStartTag()
                   ? kPerElement + kPerAttribute * (tag.Attributes() + tag.Declarations())
                   : 0;
    };
    const auto tagLookups = [&]() -> std::uint64_t {
        return tag.IsStartTag() && !tag.MayBeArray() ? tag.Attributes() * tag.Attributes() : 0;
    };
    // What the packet costs at least once expat has read this far: what it
    // reported, every byte handed on, and the start tag it has not finished.
    auto least = [&](bool withTag) {
        XmpCost cost = counter.cost;
        cost.bytes = Saturated(cost.bytes, kPerByte * size);
        if (withTag) {
            cost.bytes = Saturated(cost.bytes, tagBytes());
            cost.lookups = Saturated(cost.lookups, tagLookups());
        }
        return cost;
    };
    auto within = [&](const XmpCost& cost) {
        return cost.bytes <= budget.bytes && cost.lookups <= budget.lookups;
    };
    ExpatFeed feed(parser.get(), [&](std::uint64_t tokenStart, std::string_view bytes) {
        counter.freshCall = true;
        if (tokenStart != tag.Start())
            tag.Restart(tokenStart);
        tag.Read(bytes);
        // A start tag whose attributes pass the budget, or a long one read
        // into a packet already past it, stops the estimate before expat
        // holds the tag whole; any other packet is read to its end, and its
        // whole cost told.
        if (!tag.IsStartTag() || within(least(true)))
            return true;
        const bool pastAlready = !within(least(false));
        return pastAlready && tag.Length() < kLongTag;
    });
    bool going = true;
    packet.ForEachPiece([&](std::string_view piece) {
        size += piece.size();
        going = going && feed.Feed(piece);
    });
    if (going)
        feed.Finish();
    if (feed.Stopped()) {
        XmpCost cost = least(true);
        cost.complete = false;
        return cost;
    }
    counter.cost.bytes += kPerByte * size;
    return counter.cost;
}

XmpCost EstimateXmpCost(const PacketPlan& plan, std::string_view packet, const XmpBudget& budget) {
    if (plan.texts.empty())
        return EstimateXmpCost(packet, budget);
    // What the lifted texts add beyond their markers: never less than
    // nothing, as a text is longer than its marker and one piece at least.
    std::uint64_t lifted = 0;
    for (std::size_t i = 0; i < plan.texts.size(); ++i) {
        const LiftedText& text = plan.texts[i];
        lifted += XmpTextCost(text.end - text.begin, text.pieces);
        lifted -= XmpTextCost(MarkerText(plan.nonce, i).size(), 1);
    }
    XmpBudget reduced = budget;
    reduced.bytes = budget.bytes > lifted ? budget.bytes - lifted : 0;
    XmpCost cost = EstimateXmpCost(plan.reduced, reduced);
    cost.bytes = Saturated(cost.bytes, lifted);
    return cost;
}

void CheckXmpCost(std::string_view packet, std::uintmax_t documentBytes) {
    CheckXmpCost(WholePacket(packet), documentBytes);
}

void CheckXmpCost(const PacketText& packet, std::uintmax_t documentBytes) {
    const std::size_t size = packet.Size();
    CheckXmpCost(EstimateXmpCost(packet, XmpBudgetFor(size, documentBytes)), size, documentBytes);
}

void CheckXmpCost(const XmpCost& cost, std::uintmax_t packetBytes, std::uintmax_t documentBytes,
                  bool saved) {
    const XmpBudget budget = XmpBudgetFor(packetBytes, documentBytes);
    if (cost.bytes > budget.bytes) {
        const std::uint64_t needed = Saturated(cost.bytes, packetBytes);
        throw DocumentError(
            "xmp", std::string("the XMP packet would take ") +
                       (cost.complete ? "about " : "at least ") + std::to_string(needed >> 20) +
                       " MiB of memory to read" + (saved ? " once this host saves it" : "") +
                       ", more than " + std::to_string(kOpeningMemoryFactor) + " times the " +
                       (saved ? "saved document's" : "document's") + " size and " +
                       std::to_string(kOpeningAllowanceBytes >> 20) +
                       " MiB: it holds too many entity references, line breaks or elements for "
                       "its size");
    }
    if (cost.lookups > budget.lookups) {
        throw DocumentError("xmp",
                            std::string("the XMP packet ") +
                                (saved ? "would hold, once this host saves it, " : "holds ") +
                                "too many properties in one element to be read in "
                                "reasonable time");
    }
    if (cost.depth > kMaxXmpDepth) {
        throw DocumentError("xmp", std::string("the XMP packet ") +
                                       (saved ? "would nest, once this host saves it, elements "
                                              : "nests elements ") +
                                       "deeper than " + std::to_string(kMaxXmpDepth) + " levels");
    }
}

}  // namespace pagehost
