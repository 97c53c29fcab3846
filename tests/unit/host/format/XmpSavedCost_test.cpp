// What a packet costs once this host saves it is what the XMP toolkit's own
// text of it costs, told without the toolkit writing its long texts.
#include "format/XmpSavedCost.h"

#include <gtest/gtest.h>

#include <exempi/xmp.h>

#include <string>

#include "format/JsonText.h"
#include "format/ToolkitString.h"
#include "format/XmpCheck.h"
#include "unit/host/format/LongText.h"

namespace pagehost {
namespace {

using testing::Long;

// Packet wraps the given property elements in an xmpmeta/RDF envelope with one rdf:Description
// that declares the dc and p namespaces, so each case only supplies its body.
std::string Packet(const std::string& body) {
    return "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF "
           "xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\"><rdf:Description "
           "rdf:about=\"\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\" "
           "xmlns:p=\"http://ns.pagelume.invalid/saved/\">" +
           body + "</rdf:Description></rdf:RDF></x:xmpmeta>";
}

// The toolkit's text of the packet, every value in it.
std::string ToolkitText(const std::string& packet) {
    // The check initialises the toolkit once for the process.
    EXPECT_TRUE(IsWellFormedXmp(packet));
    // xmp_new parses the bytes from a pointer and a length. A null result fails the expectation
    // below, and the && there stops xmp_serialize from being called on null.
    XmpPtr xmp = xmp_new(packet.data(), packet.size());
    ToolkitString text;
    // Serializes with no options and no padding into the buffer ToolkitString owns.
    EXPECT_TRUE(xmp && xmp_serialize(xmp, text.get(), 0, 0));
    if (xmp)
        xmp_free(xmp);
    // The view is copied into a std::string here because the ToolkitString that owns its bytes is
    // destroyed when the function returns.
    return std::string(text.view());
}

// Each case is checked the same way: SavedXmpCost, given only the parse, the packet and the stored
// estimate, must report the same bytes, lookups, length and JSON length that come from measuring
// the toolkit's real serialization.
TEST(XmpSavedCost, APacketSavedCostsWhatTheToolkitsTextCosts) {
    const std::string described =
        Long("&lt;Page ID=\"1\"&gt;&#xA;&lt;Data&gt;/9j/4AAQ+&amp;&apos;&lt;/Data&gt;&#xA;");
    const struct {
        const char* what;
        std::string packet;
        // Compared against whether the parse lifted any texts, that is, against !Texts().empty().
        bool lifted;  // long texts stay markers in the parse
    } cases[] = {
        {"a bag on one line",
         Packet("<dc:subject><rdf:Bag>" + Long("<rdf:li>k</rdf:li>", 20000) +
                "</rdf:Bag></dc:subject>"),
         false},
        {"properties as attributes",
         "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF "
         "xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\"><rdf:Description "
         "rdf:about=\"\" xmlns:p=\"http://ns.pagelume.invalid/saved/\" p:a=\"1\" p:b=\"x&gt;y\" "
         "p:c=\"2\"/><rdf:Description rdf:about=\"\" xmlns:q=\"http://example.com/q/\" "
         "q:d=\"3\"/></rdf:RDF></x:xmpmeta>",
         false},
        {"a description's pieces as the toolkit escapes them",
         Packet("<p:lumaInfo1>" + described + "</p:lumaInfo1><p:short>s</p:short><p:lumaInfo2>" +
                described + "</p:lumaInfo2>"),
         true},
        {"long texts escaped otherwise: quotes as references, raw > and line breaks",
         Packet("<p:a>" + Long("&quot;x&apos; > y\n\tz") + "</p:a><p:b>" +
                Long("plain &amp; ]> text") + "</p:b>"),
         true},
        {"the toolkit's own text", ToolkitText(Packet("<p:a>" + described + "</p:a>")), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // ParseCheckedXmp takes both the packet and the plan PlanPacket made for that same packet.
        const ParsedPacket parsed = ParseCheckedXmp(c.packet, PlanPacket(c.packet));
        ASSERT_TRUE(parsed.Object());
        EXPECT_EQ(!parsed.Texts().empty(), c.lifted);
        const std::string toolkit = ToolkitText(c.packet);
        // The stored estimate of the raw packet is the starting point SavedXmpCost works from; the
        // toolkit text's estimate is what it must arrive at.
        const XmpCost stored = EstimateXmpCost(c.packet);
        const SavedXmpCost saved(parsed, c.packet, stored);
        const XmpCost expected = EstimateXmpCost(toolkit);
        EXPECT_EQ(saved.Cost().bytes, expected.bytes);
        EXPECT_EQ(saved.Cost().lookups, expected.lookups);
        EXPECT_EQ(saved.Bytes(), toolkit.size());
        // JsonStringLength returns a wrapped value; .value() assumes the toolkit text can be
        // measured as a JSON string.
        EXPECT_EQ(saved.JsonBytes(), JsonStringLength(toolkit).value());
        // Same() is checked only for packets with no lifted texts. It must be true exactly when
        // the toolkit's text equals the input byte for byte.
        if (!c.lifted) {
            EXPECT_EQ(saved.Same(), toolkit == c.packet);
        }
    }
}

// A packet that is already toolkit output comes out unchanged: Same() holds, the saved cost equals
// the stored estimate and the length equals the packet's.
TEST(XmpSavedCost, ThePacketTheToolkitWroteIsTheSameOnceSavedAgain) {
    const std::string packet = ToolkitText(Packet(
        "<dc:subject><rdf:Bag>" + Long("<rdf:li>k</rdf:li>", 2000) + "</rdf:Bag></dc:subject>"));
    const ParsedPacket parsed = ParseCheckedXmp(packet, PlanPacket(packet));
    ASSERT_TRUE(parsed.Object());
    const XmpCost stored = EstimateXmpCost(packet);
    const SavedXmpCost saved(parsed, packet, stored);
    EXPECT_TRUE(saved.Same());
    EXPECT_EQ(saved.Cost().bytes, stored.bytes);
    EXPECT_EQ(saved.Bytes(), packet.size());
}

}  // namespace
}  // namespace pagehost
