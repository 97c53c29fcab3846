// The packet that a save writes from a document's exempi object: the same
// bytes as the toolkit's own serialisation, whichever properties stand apart
// from it, with the object left as it was.
#include <gtest/gtest.h>

#include <exempi/xmp.h>

#include <string>
#include <vector>

#include "document/SerialisedXmp.h"
#include "format/DocumentWriter.h"
#include "format/XmpCheck.h"
#include "format/XmpCost.h"
#include "unit/host/format/LongText.h"

namespace pagehost {
namespace {

using testing::Long;

constexpr const char* kXMP = "http://ns.adobe.com/xap/1.0/";
constexpr const char* kDC = "http://purl.org/dc/elements/1.1/";
// Registered in SetUp before any property is set in it; the XMP and Dublin Core URIs above are
// schemas the toolkit already knows.
constexpr const char* kOurs = "http://ns.pagelume.invalid/serialised/";

// Serialises with no options and no padding, then copies the toolkit string out. A failed
// serialisation yields an empty string, so a comparison against it fails instead of crashing. The
// buffer is freed on both paths.
std::string Plain(XmpPtr xmp) {
    XmpStringPtr buffer = xmp_string_new();
    std::string text;
    if (xmp_serialize(xmp, buffer, 0, 0))
        text = xmp_string_cstr(buffer);
    xmp_string_free(buffer);
    return text;
}

struct Property {
    const char* schema;
    const char* name;
    std::string value;
};

// what labels the case in SCOPED_TRACE. lifted is how many of its values SerialisedXmp is expected
// to hold apart from the toolkit's text, read back through LiftedCount.
struct Case {
    const char* what;
    std::vector<Property> properties;
    std::size_t lifted;
};

class SerialisedXmpTest : public ::testing::Test {
protected:
    // The assertion stops the test when the toolkit cannot parse even a minimal packet. The
    // namespace must be registered before any case sets a property in it; the prefix the toolkit
    // reports back is discarded.
    void SetUp() override {
        ASSERT_TRUE(
            IsWellFormedXmp("<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"/>"));  // the toolkit is up
        XmpStringPtr prefix = xmp_string_new();
        xmp_register_namespace(kOurs, "ser", prefix);
        xmp_string_free(prefix);
        fXmp = xmp_new_empty();
    }
    void TearDown() override { xmp_free(fXmp); }

    // Owned by the fixture: a test that replaces it frees the old object first, and TearDown frees
    // whichever object is left.
    XmpPtr fXmp = nullptr;
};

TEST_F(SerialisedXmpTest, WritesTheToolkitsBytesAndLeavesTheObjectAsItWas) {
    // XML-special characters, tab, newline and carriage return, both quotes, a CDATA end sequence
    // and multi-byte UTF-8, stretched by Long. In these cases only values made by Long are counted
    // as lifted.
    const std::string escapable =
        Long("a<b>&c\td\ne\rf \"g' ]]> \xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80 ");
    // In the mixed case, three of the five properties are built with Long and are expected lifted,
    // across two schemas. The short dc:format and xmp:Label values stay in the toolkit's text.
    const std::vector<Case> cases = {
        {"nothing long", {{kXMP, "Label", "short"}}, 0},
        {"every character the toolkit escapes", {{kOurs, "lumaInfo1", escapable}}, 1},
        {"long values among short ones, in two schemas",
         {{kDC, "format", "image/jpeg"},
          {kOurs, "lumaInfo1", Long("one ")},
          {kXMP, "Label", "between"},
          {kOurs, "lumaInfo2", Long("two & three ")},
          {kXMP, "Nickname", Long("<four>")}},
         3},
        // The toolkit keeps these as spaces.
        {"a control character", {{kOurs, "lumaInfo1", Long("a\x01")}}, 1},
        {"a delete", {{kOurs, "lumaInfo1", Long("a\x7F")}}, 1},
        {"a marker's look-alike", {{kOurs, "lumaInfo1", Long("pagelume0123456789abcdefn0 ")}}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new empty object per case, so the properties of an earlier case reach neither the
        // expected bytes nor the lifted count.
        xmp_free(fXmp);
        fXmp = xmp_new_empty();
        for (const Property& p : c.properties)
            ASSERT_TRUE(xmp_set_property(fXmp, p.schema, p.name, p.value.c_str(), 0));
        // Taken before the packet is built, so the last check can tell whether building it altered
        // the object.
        const std::string expected = Plain(fXmp);
        const SerialisedXmp packet(fXmp);
        EXPECT_EQ(packet.LiftedCount(), c.lifted);
        // Size must agree with the toolkit's byte count, not only Text with its content.
        EXPECT_EQ(packet.Size(), expected.size());
        EXPECT_EQ(packet.Text(), expected);
        EXPECT_EQ(packet.Text(), expected) << "the pieces are handed out alike every time";
        EXPECT_EQ(Plain(fXmp), expected) << "the object is as it was";
    }
}

// Long values that are array items, a localized alternative or a URI-flagged property must not be
// lifted: LiftedCount stays 0 and the text still equals the toolkit's.
TEST_F(SerialisedXmpTest, PropertiesTheToolkitWritesOtherwiseStayWithIt) {
    // Array items, a language alternative, a URI: not element text of
    // their own property.
    const std::string value = Long("x");
    ASSERT_TRUE(
        xmp_append_array_item(fXmp, kDC, "subject", XMP_PROP_VALUE_IS_ARRAY, value.c_str(), 0));
    ASSERT_TRUE(xmp_set_localized_text(fXmp, kDC, "title", "", "x-default", value.c_str(), 0));
    ASSERT_TRUE(xmp_set_property(fXmp, kOurs, "link", value.c_str(), XMP_PROP_VALUE_IS_URI));
    const std::string expected = Plain(fXmp);
    const SerialisedXmp packet(fXmp);
    EXPECT_EQ(packet.LiftedCount(), 0u);
    EXPECT_EQ(packet.Text(), expected);
}

// Both lifted values hold characters that JSON or XML escape, so the writer's escaping of lifted
// pieces is compared against its escaping of the whole packet.
TEST_F(SerialisedXmpTest, ADocumentWrittenFromPiecesIsTheDocumentWrittenWhole) {
    ASSERT_TRUE(xmp_set_property(fXmp, kOurs, "lumaInfo1", Long("<a & b>\n").c_str(), 0));
    ASSERT_TRUE(xmp_set_property(fXmp, kOurs, "lumaInfo2", Long("\xC3\xA9\"\\").c_str(), 0));
    Document document;
    document.layers.push_back(DocumentLayer{"Layer 1", true});
    const SerialisedXmp packet(fXmp);
    // Two lifted values make sure the comparison covers pieces, not a packet kept whole.
    ASSERT_EQ(packet.LiftedCount(), 2u);
    const std::string pieces = FormatDocument(document, packet);
    // Set only after the first formatting, so that call could take the packet only from the
    // pieces.
    document.xmp = Plain(fXmp);
    EXPECT_EQ(pieces, FormatDocument(document));
}

TEST(XmpCostPieces, ThePiecesCostWhatTheWholeCosts) {
    class Sliced : public PacketText {
    public:
        // fSlice must be positive, since ForEachPiece advances by it. The last view is shorter
        // when the size is not a multiple of it.
        Sliced(std::string text, std::size_t slice) : fText(std::move(text)), fSlice(slice) {}
        void ForEachPiece(const std::function<void(std::string_view)>& take) const override {
            for (std::size_t at = 0; at < fText.size(); at += fSlice)
                take(std::string_view(fText).substr(at, fSlice));
        }

    private:
        std::string fText;
        std::size_t fSlice;
    };
    const std::string dense = "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><a>" +
                              Long("&amp;\n", 300000) + "</a><b c=\"d\"/></x:xmpmeta>";
    // Malformed: the end tag does not match its start, so the two counts must also agree when
    // parsing fails partway.
    const std::string broken = "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><a>&amp;</b>";
    // expat ends a run of text where a call's bytes end: the toolkit, given
    // the packet whole, has one piece where the slices made several.
    const std::string runs = "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><a>" +
                             Long("a run of plain text &amp; one\nmore\r\n", 300000) +
                             "</a></x:xmpmeta>";
    // In a CDATA section expat begins a piece at every "]", whole or not
    // (found by the fuzz target).
    const std::string cdata = "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><a><![CDATA[" +
                              Long("a ] run ]] of ]]] text\r\n", 300000) + "]]></a></x:xmpmeta>";
    for (const std::string& text : {dense, broken, runs, cdata}) {
        const XmpCost whole = EstimateXmpCost(text);
        // Sizes 1 and 7 cut inside tags, entities and line endings; 4096 and 70000 give larger
        // pieces.
        for (std::size_t slice : {1u, 7u, 4096u, 70000u}) {
            const XmpCost pieces = EstimateXmpCost(Sliced(text, slice));
            EXPECT_EQ(pieces.bytes, whole.bytes) << slice;
            EXPECT_EQ(pieces.lookups, whole.lookups) << slice;
        }
    }
}

}  // namespace
}  // namespace pagehost
