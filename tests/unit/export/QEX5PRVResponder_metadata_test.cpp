// The metadata part of the description, read from a document's XMP through
// the host's metadata interface.
#include <gtest/gtest.h>

#include <string>

#include "HostIDs.h"
#include "core/ObjectModel.h"
#include "export/QEX5PRVResponder.h"
#include "testing/FaultSwitch.h"
#include "unit/export/ResponderFixture.h"
#include "unit/host/document/OpenTestDocument.h"

namespace {

using pagehost::DocumentBuilder;
using pagehost::OpenDocument;
using pagehost::testing::OpenTestDocuments;
using pagehost::testing::ScopedFault;

// ---- The metadata part --------------------------------------------------

const char* const kPacketHead = R"(<x:xmpmeta xmlns:x="adobe:ns:meta/">
 <rdf:RDF xmlns:rdf="http://www.w3.org/1999/02/22-rdf-syntax-ns#">
  <rdf:Description rdf:about="" xmlns:dc="http://purl.org/dc/elements/1.1/"
    xmlns:xmp="http://ns.adobe.com/xap/1.0/">
)";
const char* const kPacketFoot = R"(
  </rdf:Description>
 </rdf:RDF>
</x:xmpmeta>)";

// Wraps the property elements in one rdf:Description with the dc and xmp prefixes bound, so each
// case gives only its properties.
std::string Packet(const std::string& properties) {
    return kPacketHead + properties + kPacketFoot;
}

// The metadata part writes each value on its own line between the tags and ends each element with
// a new line.
std::string Element(const char* name, const std::string& value) {
    return std::string("<") + name + ">\n" + value + "\n</" + name + ">\n";
}

// The five elements in the order the part writes them; an empty value still gets its element.
std::string MetaDataPart(const std::string& title, const std::string& topic,
                         const std::string& author, const std::string& description,
                         const std::string& tool) {
    return Element("Title", title) + Element("Topic", topic) + Element("Author", author) +
           Element("SearchDescription", description) + Element("SourceApplication", tool);
}

class ResponderMetaDataTest : public pagelume_test::ResponderTest {
protected:
    OpenDocument& Open(const std::string& properties) {
        // Empty properties open the page with no XMP packet at all, not with an empty one.
        return OpenOnePage(properties.empty() ? std::string() : Packet(properties));
    }
    std::string MetaDataOf(OpenDocument& doc) {
        return fResponder.ExtractMetaData(DocumentOf(doc)).GetPlatformString();
    }
};

TEST_F(ResponderMetaDataTest, TheFiveElementsFromNoneOneAndThreeNodes) {
    // Each value comes from one node of its property. The title case shows that the array node
    // comes first. In the keywords case Topic takes the second node, the first keyword, not all
    // three. Of the two creators only Ann is taken. Double quotes come out as &quot;.
    static const struct {
        const char* what;
        std::string properties;
        std::string expected;
    } cases[] = {
        {"no packet", "", MetaDataPart("", "", "", "", "")},
        {"none of the properties", R"(<xmp:Rating>3</xmp:Rating>)",
         MetaDataPart("", "", "", "", "")},
        {"one node: a simple property", R"(<xmp:CreatorTool>Pagehost 1.0</xmp:CreatorTool>)",
         MetaDataPart("", "", "", "", "Pagehost 1.0")},
        {"a one-item title: its array node, then the title",
         R"(<dc:title><rdf:Alt><rdf:li xml:lang="x-default">Annual report</rdf:li></rdf:Alt></dc:title>)",
         MetaDataPart("Annual report", "", "", "", "")},
        {"three keywords: the second node, which is the first keyword",
         R"(<dc:subject><rdf:Bag><rdf:li>alpha</rdf:li><rdf:li>beta</rdf:li><rdf:li>gamma</rdf:li></rdf:Bag></dc:subject>)",
         MetaDataPart("", "alpha", "", "", "")},
        {"every property",
         R"(<dc:title><rdf:Alt><rdf:li xml:lang="x-default">T</rdf:li></rdf:Alt></dc:title>
            <dc:creator><rdf:Seq><rdf:li>Ann</rdf:li><rdf:li>Bob</rdf:li></rdf:Seq></dc:creator>
            <dc:description><rdf:Alt><rdf:li xml:lang="x-default">D</rdf:li></rdf:Alt></dc:description>
            <dc:subject><rdf:Bag><rdf:li>k</rdf:li></rdf:Bag></dc:subject>
            <xmp:CreatorTool>Tool</xmp:CreatorTool>)",
         MetaDataPart("T", "k", "Ann", "D", "Tool")},
        {"an ampersand and markup are escaped",
         R"(<dc:title><rdf:Alt><rdf:li xml:lang="x-default">Fish &amp; Chips &lt;b&gt; "1"</rdf:li></rdf:Alt></dc:title>)",
         MetaDataPart("Fish &amp; Chips &lt;b&gt; &quot;1&quot;", "", "", "", "")},
        {"Greek text stays as it is",
         "<dc:title><rdf:Alt><rdf:li "
         "xml:lang=\"x-default\">\xCE\x9A\xCE\xB1\xCE\xBB\xCE\xB7"
         "\xCE\xBC\xCE\xAD\xCF\x81\xCE\xB1</rdf:li></rdf:Alt></dc:title>",
         MetaDataPart("\xCE\x9A\xCE\xB1\xCE\xBB\xCE\xB7\xCE\xBC\xCE\xAD\xCF\x81\xCE\xB1", "", "",
                      "", "")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case opens its own document, so no metadata carries over between cases.
        OpenDocument& doc = Open(c.properties);
        EXPECT_EQ(MetaDataOf(doc), c.expected);
    }
}

// Each case leaves out the namespace, the path or both. Every one gives CreatorTool's value, the
// last node in the packet, and never the subject's keyword.
TEST_F(ResponderMetaDataTest, InspectNodeWithoutNamespaceOrPathGivesTheLastNodeOfAll) {
    OpenDocument& doc = Open(R"(<dc:subject><rdf:Bag><rdf:li>a</rdf:li></rdf:Bag></dc:subject>
        <xmp:CreatorTool>Last</xmp:CreatorTool>)");
    InterfacePtr<IDocument> document = DocumentOf(doc);
    static const struct {
        const char* nameSpace;
        const char* path;
    } cases[] = {{"", ""}, {"http://purl.org/dc/elements/1.1/", ""}, {"", "dc:subject"}};
    for (const auto& c : cases) {
        EXPECT_EQ(fResponder
                      .MetaDataInspectNode(document, c.nameSpace, c.path,
                                           IMetaDataAccess::kIterNodeAndItems)
                      .GetPlatformString(),
                  "Last")
            << c.nameSpace << " " << c.path;
    }
}

TEST_F(ResponderMetaDataTest, MissingPiecesGiveEmptyValues) {
    OpenDocument& doc = Open(R"(<xmp:CreatorTool>Tool</xmp:CreatorTool>)");
    InterfacePtr<IDocument> document = DocumentOf(doc);
    // A null document gives an empty value rather than failing.
    EXPECT_TRUE(fResponder
                    .MetaDataInspectNode(nullptr, "http://ns.adobe.com/xap/1.0/", "xmp:CreatorTool",
                                         IMetaDataAccess::kIterNodeAndAllBelow)
                    .IsEmpty());
    // An unknown namespace and path also give an empty value.
    EXPECT_TRUE(fResponder
                    .MetaDataInspectNode(document, "http://nowhere.invalid/", "x:y",
                                         IMetaDataAccess::kIterNodeAndItems)
                    .IsEmpty());
    // Hides the document's metadata interface, named by its hex ID, until the end of the test.
    ScopedFault hidden(pagehost::faults::kMissingInterfacePrefix +
                       pagehost::HexID(IID_IMETADATAACCESS.Get()));
    EXPECT_EQ(MetaDataOf(doc), MetaDataPart("", "", "", "", ""))
        << "a document without the metadata interface still gives all five "
           "elements";
}

}  // namespace
