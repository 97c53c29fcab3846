#include "format/XmpCost.h"

#include <expat.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "format/DocumentError.h"
#include "format/Limits.h"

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

constexpr const char* kRdf = "http://www.w3.org/1999/02/22-rdf-syntax-ns#";

struct Counter {
    XmpCost cost;
    // Children and attributes of each open element; -1 for an array, whose
    // items are appended without a search.
    std::vector<std::int64_t> open;

    void AddLookups(std::int64_t count) {
        if (count <= 0)
            return;
        const auto n = static_cast<std::uint64_t>(count);
        cost.lookups += n * n;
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
    counter->cost.bytes += kPerElement;
    std::int64_t count = 0;
    for (const XML_Char** a = attributes; *a != nullptr; a += 2)
        ++count;
    counter->cost.bytes += kPerAttribute * static_cast<std::uint64_t>(count);
    if (!counter->open.empty() && counter->open.back() >= 0)
        ++counter->open.back();
    counter->open.push_back(IsArray(name) ? -1 : count);
    counter->cost.depth = std::max(counter->cost.depth, counter->open.size());
}

void XMLCALL OnEnd(void* data, const XML_Char*) {
    auto* counter = static_cast<Counter*>(data);
    counter->AddLookups(counter->open.back());
    counter->open.pop_back();
}

void XMLCALL OnText(void* data, const XML_Char*, int) {
    static_cast<Counter*>(data)->cost.bytes += kPerPiece;
}

// Namespace declarations are attributes to the toolkit as well.
void XMLCALL OnNamespace(void* data, const XML_Char*, const XML_Char*) {
    static_cast<Counter*>(data)->cost.bytes += kPerAttribute;
}

struct ParserFree {
    void operator()(XML_Parser parser) const { XML_ParserFree(parser); }
};

}  // namespace

XmpCost EstimateXmpCost(std::string_view packet) {
    return EstimateXmpCost(WholePacket(packet));
}

XmpCost EstimateXmpCost(const PacketText& packet) {
    Counter counter;
    const std::unique_ptr<XML_ParserStruct, ParserFree> parser(XML_ParserCreateNS(nullptr, ' '));
    std::size_t size = 0;
    bool failed = !parser;
    if (parser) {
        XML_SetUserData(parser.get(), &counter);
        XML_SetElementHandler(parser.get(), OnStart, OnEnd);
        XML_SetCharacterDataHandler(parser.get(), OnText);
        XML_SetStartNamespaceDeclHandler(parser.get(), OnNamespace);
    }
    // expat copies what it is given into a buffer of its own: small slices
    // keep that buffer small whatever the packet's size.
    constexpr std::size_t kSlice = 1 << 16;
    packet.ForEachPiece([&](std::string_view piece) {
        size += piece.size();
        for (std::size_t at = 0; !failed && at < piece.size(); at += kSlice) {
            const std::size_t length = std::min(kSlice, piece.size() - at);
            failed = XML_Parse(parser.get(), piece.data() + at, static_cast<int>(length), false) !=
                     XML_STATUS_OK;
        }
    });
    if (!failed)
        XML_Parse(parser.get(), nullptr, 0, true);
    counter.cost.bytes += kPerByte * size;
    return counter.cost;
}

XmpCost EstimateXmpCost(const PacketPlan& plan, std::string_view packet) {
    if (plan.texts.empty())
        return EstimateXmpCost(packet);
    XmpCost cost = EstimateXmpCost(plan.reduced);
    for (std::size_t i = 0; i < plan.texts.size(); ++i) {
        const LiftedText& text = plan.texts[i];
        cost.bytes += kPerByte * (text.end - text.begin) + kPerPiece * text.pieces;
        // What its marker, one piece, counted.
        cost.bytes -= kPerByte * MarkerText(plan.nonce, i).size() + kPerPiece;
    }
    return cost;
}

void CheckXmpCost(std::string_view packet, std::uintmax_t documentBytes) {
    CheckXmpCost(WholePacket(packet), documentBytes);
}

void CheckXmpCost(const PacketText& packet, std::uintmax_t documentBytes) {
    CheckXmpCost(EstimateXmpCost(packet), packet.Size(), documentBytes);
}

void CheckXmpCost(const XmpCost& cost, std::uintmax_t packetBytes, std::uintmax_t documentBytes) {
    const std::uintmax_t budget =
        std::max(kMinOpeningBudgetBytes, kOpeningMemoryFactor * documentBytes);
    const std::uintmax_t needed = cost.bytes + packetBytes;
    if (needed > budget) {
        throw DocumentError(
            "xmp", "the XMP packet would take about " + std::to_string(needed >> 20) +
                       " MiB of memory to read, more than " + std::to_string(kOpeningMemoryFactor) +
                       " times the document's size: it holds too many entity "
                       "references, line breaks or elements for its size");
    }
    const std::uint64_t lookupBudget =
        std::max<std::uint64_t>(kMinXmpLookupBudget, kXmpLookupsPerByte * documentBytes);
    if (cost.lookups > lookupBudget) {
        throw DocumentError("xmp",
                            "the XMP packet holds too many properties in one element to be read "
                            "in reasonable time");
    }
    if (cost.depth > kMaxXmpDepth) {
        throw DocumentError("xmp", "the XMP packet nests elements deeper than " +
                                       std::to_string(kMaxXmpDepth) + " levels");
    }
}

}  // namespace pagehost
