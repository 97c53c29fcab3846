// How many property lookups a packet may cost the toolkit: a budget that
// grows with the document, so that a large description stored in thousands
// of pieces opens again while a small file dense with properties is refused.
#include "format/XmpCost.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "format/DocumentError.h"

namespace pagehost {
namespace {

// A packet with `count` numbered properties in one namespace, the way the
// plug-in stores its description's pieces.
std::string PacketWithPieces(int count) {
    std::string packet =
        "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF "
        "xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\"><rdf:Description "
        "rdf:about=\"\" xmlns:lumaInfo=\"http://example.com/lumaInfo/\">";
    for (int i = 1; i <= count; ++i) {
        const std::string name = "lumaInfo:lumaInfo" + std::to_string(i);
        packet += "<" + name + ">v</" + name + ">";
    }
    return packet + "</rdf:Description></rdf:RDF></x:xmpmeta>";
}

bool Refused(const std::string& packet, std::uintmax_t documentBytes) {
    try {
        CheckXmpCost(packet, documentBytes);
        return false;
    } catch (const DocumentError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "xmp: the XMP packet holds too many properties in one element to be read in "
                  "reasonable time");
        return true;
    }
}

TEST(XmpCost, TheLookupsAPacketMayCostGrowWithTheDocument) {
    // 13,217 pieces: what a 5,000-page catalogue at 72 dpi stores, in a
    // document file of 410 MB.
    const std::string catalogue = PacketWithPieces(13217);
    const std::uint64_t lookups = EstimateXmpCost(catalogue).lookups;
    ASSERT_GT(lookups, kMinXmpLookupBudget);
    const std::uint64_t fewestBytes = (lookups + kXmpLookupsPerByte - 1) / kXmpLookupsPerByte;

    const std::string small = PacketWithPieces(9000);
    ASSERT_LT(EstimateXmpCost(small).lookups, kMinXmpLookupBudget);

    const std::string dense = PacketWithPieces(40000);

    const struct {
        const char* what;
        const std::string& packet;
        std::uintmax_t documentBytes;
        bool refused;
    } cases[] = {
        {"the catalogue in its own file", catalogue, 410'802'277, false},
        {"the catalogue in the smallest file that may hold it", catalogue, fewestBytes, false},
        {"the catalogue in a file a byte smaller", catalogue, fewestBytes - 1, true},
        {"the catalogue's pieces alone", catalogue, catalogue.size(), true},
        {"fewer pieces in a small file, under the least budget", small, small.size(), false},
        {"40,000 properties in a file of 256 MiB", dense, std::uintmax_t{256} << 20, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Refused(c.packet, c.documentBytes), c.refused) << c.what;
}

}  // namespace
}  // namespace pagehost

namespace pagehost {
namespace {

// Long plain texts go to the toolkit as markers, and expat does not read
// them: the cost told from the plan is the one expat tells for the packet.
TEST(XmpCost, APlannedPacketCostsWhatExpatCounts) {
    auto repeat = [](const std::string& unit) {
        std::string text;
        while (text.size() < 6000)
            text += unit;
        return text;
    };
    auto packet = [](const std::string& body) {
        return "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF "
               "xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\"><rdf:Description "
               "rdf:about=\"\" xmlns:v=\"http://example.com/v/\">" +
               body + "</rdf:Description></rdf:RDF></x:xmpmeta>";
    };
    const struct {
        const char* what;
        std::string packet;
    } cases[] = {
        {"plain runs", packet("<v:a>" + repeat("abc ") + "</v:a>")},
        {"references between runs",
         packet("<v:a>" + repeat("&lt;Page ID=\"1\"&gt;&#xA;x&amp;&amp;") + "</v:a>")},
        {"references at both ends", packet("<v:a>&amp;" + repeat("y&#x9;") + "&gt;</v:a>")},
        {"line breaks and tabs", packet("<v:a>" + repeat("line\n\tnext\n\n") + "</v:a>")},
        {"non-ASCII text",
         packet("<v:a>" + repeat("\xC3\xA9t\xC3\xA9 \xF0\x9F\x98\x80") + "</v:a>")},
        {"several texts among short ones",
         packet("<v:s>short &amp; plain</v:s><v:a>" + repeat("a&quot;") + "</v:a><v:b>" +
                repeat("b&apos;\n") + "</v:b>")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const PacketPlan plan = PlanPacket(c.packet);
        ASSERT_FALSE(plan.texts.empty()) << "the text is lifted";
        const XmpCost planned = EstimateXmpCost(plan, c.packet);
        const XmpCost read = EstimateXmpCost(c.packet);
        EXPECT_EQ(planned.bytes, read.bytes);
        EXPECT_EQ(planned.lookups, read.lookups);
    }
}

}  // namespace
}  // namespace pagehost

namespace pagehost {
namespace {

// A packet whose description holds `depth` elements, each in the last.
std::string NestedPacket(std::size_t depth) {
    std::string body;
    for (std::size_t i = 0; i < depth; ++i)
        body += "<v:a>";
    for (std::size_t i = 0; i < depth; ++i)
        body += "</v:a>";
    return "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF "
           "xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\"><rdf:Description "
           "rdf:about=\"\" xmlns:v=\"http://example.com/v/\">" +
           body + "</rdf:Description></rdf:RDF></x:xmpmeta>";
}

// The toolkit reads and frees its tree recursively: a deep packet would
// run the stack out (some 60,000 levels did), and is refused before.
TEST(XmpCost, ElementsNestNoDeeperThanTheLimit) {
    // x:xmpmeta, rdf:RDF and rdf:Description stand around the body.
    const std::string deepest = NestedPacket(kMaxXmpDepth - 3);
    EXPECT_EQ(EstimateXmpCost(deepest).depth, kMaxXmpDepth);
    EXPECT_NO_THROW(CheckXmpCost(deepest, deepest.size()));
    for (const std::size_t depth : {kMaxXmpDepth - 2, std::size_t{100000}}) {
        const std::string packet = NestedPacket(depth);
        try {
            CheckXmpCost(packet, std::uintmax_t{1} << 30);
            ADD_FAILURE() << depth << " levels passed";
        } catch (const DocumentError& e) {
            EXPECT_STREQ(e.what(), "xmp: the XMP packet nests elements deeper than 512 levels");
        }
    }
}

}  // namespace
}  // namespace pagehost
