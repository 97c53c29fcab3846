// A packet parsed with its long texts read apart gives the object that the
// toolkit gives for the packet as it is, or the packet goes to the toolkit
// whole.
#include "format/XmpParse.h"

#include <gtest/gtest.h>

#include <exempi/xmp.h>

#include <map>
#include <optional>
#include <string>

#include "format/XmpCheck.h"
#include "unit/host/format/LongText.h"

namespace pagehost {
namespace {

using testing::Long;

// Serialised takes ownership of the object and frees it once written out, so each result of
// xmp_new or ParsePacket is passed here exactly once. A null object gives "(refused)", so a packet
// refused both ways still compares equal.
std::string Serialised(XmpPtr xmp) {
    if (!xmp)
        return "(refused)";
    XmpStringPtr buffer = xmp_string_new();
    std::string text = "(not serialised)";
    // With no options and no padding, two objects serialise alike only where their trees do. A
    // failed serialisation keeps the placeholder text.
    if (xmp_serialize(xmp, buffer, 0, 0))
        text = xmp_string_cstr(buffer);
    xmp_string_free(buffer);
    // The object is freed whether or not serialising succeeded.
    xmp_free(xmp);
    return text;
}

// Wraps `body` in a packet that declares every namespace the cases use (dc, xmp, exif and vyk). An
// empty body still gives a well-formed packet.
std::string Packet(const std::string& body) {
    return "<?xpacket begin=\"\xEF\xBB\xBF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n"
           "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">\n"
           " <rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n"
           "  <rdf:Description rdf:about=\"\"\n"
           "    xmlns:dc=\"http://purl.org/dc/elements/1.1/\"\n"
           "    xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\"\n"
           "    xmlns:exif=\"http://ns.adobe.com/exif/1.0/\"\n"
           "    xmlns:vyk=\"http://ns.pagelume.invalid/parse/\">\n" +
           body +
           "  </rdf:Description>\n"
           " </rdf:RDF>\n"
           "</x:xmpmeta>\n"
           "<?xpacket end=\"w\"?>";
}

TEST(XmpParse, GivesTheToolkitsObject) {
    // Long repeats this unit to at least 6000 bytes, past the length at which texts are read
    // apart. The unit mixes all five predefined entities with &#xA;, and the first two cases count
    // such texts as lifted.
    const std::string described = Long(
        "&lt;Page ID=&quot;1&quot;&gt;&#xA;&lt;Data&gt;/9j/4AAQ+&amp;&apos;&lt;/Data&gt;&#xA;");
    struct Case {
        const char* what;
        std::string packet;
        // How many texts ParsePacket read apart for this case. It is zero wherever the packet went
        // to the toolkit whole.
        std::size_t lifted;
    };
    const Case cases[] = {
        {"a description's pieces among other properties",
         Packet("   <xmp:Label>short</xmp:Label>\n   <vyk:lumaInfo1>" + described +
                "</vyk:lumaInfo1>\n   <dc:subject><rdf:Bag><rdf:li>one</rdf:li></rdf:Bag>"
                "</dc:subject>\n   <vyk:lumaInfo2>" +
                described + "\xC3\xA9\xF0\x9F\x98\x80</vyk:lumaInfo2>\n"),
         2},
        {"white space at the ends, tabs and carriage returns",
         Packet("<vyk:a>&#xA;  " + Long("x&#x9;&#xD;\t\n ") + "  </vyk:a>"), 1},
        // The toolkit's own reading for everything below.
        {"white space alone", Packet("<vyk:a>" + Long(" &#xA;\n") + "</vyk:a>"), 0},
        {"a raw carriage return", Packet("<vyk:a>" + Long("x\r\n") + "</vyk:a>"), 0},
        {"another character reference", Packet("<vyk:a>" + Long("x&#65;") + "</vyk:a>"), 0},
        {"text that is not UTF-8", Packet("<vyk:a>" + Long("x\xC3") + "</vyk:a>"), 0},
        {"an array item",
         Packet("<vyk:a><rdf:Bag><rdf:li>" + Long("x") + "</rdf:li></rdf:Bag></vyk:a>"), 0},
        {"a property the toolkit turns into an array",
         Packet("<dc:creator>" + Long("x") + "</dc:creator>"), 0},
        {"a language", Packet("<vyk:a xml:lang=\"en\">" + Long("x") + "</vyk:a>"), 0},
        {"a date that the toolkit copies into a GPS time stamp",
         Packet("<exif:GPSTimeStamp>01:02:03Z</exif:GPSTimeStamp><exif:DateTimeOriginal>"
                "2001-02-03T04:05:06." +
                Long("0") + "Z</exif:DateTimeOriginal>"),
         0},
        {"a comment", Packet("<!-- c --><vyk:a>" + Long("x") + "</vyk:a>"), 0},
        {"an element inside", Packet("<vyk:a>" + Long("x") + "<b/>y</vyk:a>"), 0},
        // Refused either way.
        {"a CDATA end", Packet("<vyk:a>" + Long("x]]>") + "</vyk:a>"), 0},
        {"an unknown entity", Packet("<vyk:a>" + Long("x&nbsp;") + "</vyk:a>"), 0},
        {"a text left open", Packet("<vyk:a>" + Long("x")), 0},
    };
    // xmp_new is called directly in the loop. So one check through the host's own function runs
    // first, and the assertion stops the test if even an empty packet fails.
    ASSERT_TRUE(IsWellFormedXmp(Packet("")));  // the toolkit is up
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The expected text is the toolkit's object for the packet exactly as given.
        const std::string expected = Serialised(xmp_new(c.packet.data(), c.packet.size()));
        EXPECT_EQ(Serialised(ParsePacket(c.packet)), expected);
        // The count belongs to the ParsePacket call just made, so it is read before the next case
        // parses.
        EXPECT_EQ(LastParseLiftedCount(), c.lifted);
    }
}

// A marker is found only as the whole text of its element, each index at
// most once: a serialisation that holds one twice cannot be cut apart.
TEST(XmpParse, FindsEachMarkerAloneAndOnce) {
    // Any fixed text serves as the nonce here. MarkerPlaces matches markers built from it by
    // MarkerText.
    const std::string nonce = "0123456789abcdef";
    const auto element = [&](std::size_t index) {
        return "<v:a>" + MarkerText(nonce, index) + "</v:a>";
    };
    using Places = std::map<std::size_t, std::size_t>;
    // Places maps a marker's byte offset to its index. Here element(1)'s marker sits at 5, just
    // after "<v:a>", and element(0)'s at element(1).size() + 5.
    const std::string two = element(1) + element(0);
    const struct {
        const char* what;
        std::string text;
        std::optional<Places> places;
    } cases[] = {
        {"none", "<v:a>text</v:a>", Places{}},
        {"two, out of order", two, Places{{5, 1}, {element(1).size() + 5, 0}}},
        {"one twice", element(0) + element(1) + element(0), std::nullopt},
        {"an index past the count", element(2), std::nullopt},
        {"among other text", "<v:a>x" + MarkerText(nonce, 0) + "</v:a>", std::nullopt},
        {"the nonce elsewhere", element(0) + "<v:b>" + nonce + "</v:b>", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // With a count of 2, only indexes 0 and 1 are valid. std::nullopt stands for a text that
        // cannot be cut apart: a repeat, an index past the count, a marker among other text, or a
        // stray nonce.
        EXPECT_EQ(MarkerPlaces(c.text, nonce, 2), c.places);
    }
}

}  // namespace
}  // namespace pagehost
