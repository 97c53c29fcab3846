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
    ASSERT_GT(lookups, kXmpLookupAllowance);
    const std::uint64_t fewestBytes =
        (lookups - kXmpLookupAllowance + kXmpLookupsPerByte - 1) / kXmpLookupsPerByte;

    const std::string small = PacketWithPieces(9000);
    ASSERT_LT(EstimateXmpCost(small).lookups, kXmpLookupAllowance);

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
        {"fewer pieces in a small file, within the allowance", small, small.size(), false},
        {"40,000 properties in a file of 256 MiB", dense, std::uintmax_t{256} << 20, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Refused(c.packet, c.documentBytes), c.refused) << c.what;
}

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

std::string PacketWithTag(const std::string& element, int attributes, const char* name) {
    std::string tag = "<" + element;
    for (int i = 0; i < attributes; ++i)
        tag += " " + std::string(name) + std::to_string(i) + "=\"v\"";
    return "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF "
           "xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\"><rdf:Description "
           "rdf:about=\"\" xmlns:p=\"http://example.com/p/\"><p:k>" +
           tag + "/></p:k></rdf:Description></rdf:RDF></x:xmpmeta>";
}

std::string RefusalOf(const XmpCost& cost, std::size_t packetBytes, std::uintmax_t documentBytes) {
    try {
        CheckXmpCost(cost, packetBytes, documentBytes);
    } catch (const DocumentError& e) {
        return e.what();
    }
    return "";
}

// expat gathers every attribute of a start tag before it reports the tag: a
// tag of millions of attributes took minutes and gigabytes to refuse. The
// estimate counts them from the tag's bytes as they come, and stops once
// they alone pass the budget.
TEST(XmpCost, AStartTagWhoseAttributesPassTheBudgetStopsTheEstimate) {
    const struct {
        const char* what;
        std::string packet;
        const char* refusal;
    } cases[] = {
        {"properties of one element", PacketWithTag("rdf:Description", 200000, "p:a"),
         "xmp: the XMP packet holds too many properties"},
        {"attributes of an array, which cost no lookups", PacketWithTag("rdf:Bag", 200000, "p:a"),
         "xmp: the XMP packet would take at least "},
        {"namespace declarations", PacketWithTag("rdf:Description", 200000, "xmlns:n"),
         "xmp: the XMP packet would take at least "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::uintmax_t documentBytes = c.packet.size();
        const XmpCost bounded =
            EstimateXmpCost(c.packet, XmpBudgetFor(c.packet.size(), documentBytes));
        EXPECT_FALSE(bounded.complete);
        const XmpCost whole = EstimateXmpCost(c.packet);
        ASSERT_TRUE(whole.complete);
        EXPECT_LE(bounded.bytes, whole.bytes);
        EXPECT_LE(bounded.lookups, whole.lookups);
        EXPECT_EQ(RefusalOf(bounded, c.packet.size(), documentBytes).rfind(c.refusal, 0), 0u)
            << RefusalOf(bounded, c.packet.size(), documentBytes);
        EXPECT_NE(RefusalOf(whole, c.packet.size(), documentBytes), "");
    }
}

// The estimate stops only where the packet is sure to be refused: at the
// edge of each budget it tells what the whole estimate tells.
TEST(XmpCost, StoppingEarlyNeverChangesAVerdict) {
    const std::string properties = PacketWithTag("rdf:Description", 10001, "p:a");
    const std::string array = PacketWithTag("rdf:Bag", 120000, "p:a");
    for (const std::string* packet : {&properties, &array}) {
        const XmpCost whole = EstimateXmpCost(*packet);
        const std::uintmax_t least = LeastDocumentBytes(whole, packet->size());
        ASSERT_GT(least, 0u);
        for (std::uintmax_t documentBytes : {least - 1, least, least + 1}) {
            SCOPED_TRACE(documentBytes - least);
            const XmpCost bounded =
                EstimateXmpCost(*packet, XmpBudgetFor(packet->size(), documentBytes));
            const bool refused = RefusalOf(whole, packet->size(), documentBytes) != "";
            EXPECT_EQ(refused, documentBytes < least);
            EXPECT_EQ(RefusalOf(bounded, packet->size(), documentBytes) != "", refused);
            if (!refused) {
                EXPECT_TRUE(bounded.complete);
                EXPECT_EQ(bounded.bytes, whole.bytes);
                EXPECT_EQ(bounded.lookups, whole.lookups);
            }
        }
    }
}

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
