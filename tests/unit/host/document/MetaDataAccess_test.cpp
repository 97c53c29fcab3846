// The metadata interface of a document: iteration in the design's node order,
// set, test and remove, the values the toolkit could not carry, and the packet
// that a save writes.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "IMetaDataAccess.h"
#include "testing/TestHost.h"
#include "unit/host/document/MetaDataNodes.h"
#include "unit/host/document/OpenTestDocument.h"

namespace pagehost {
namespace {

using testing::OpenTestDocuments;

constexpr const char* kDC = "http://purl.org/dc/elements/1.1/";
constexpr const char* kXMP = "http://ns.adobe.com/xap/1.0/";
// This namespace appears nowhere in kPacket, and it has to be registered before properties can be
// set in it.
constexpr const char* kOurs = "http://ns.pagelume.invalid/test/";

// The packet gives each iteration case its own shape: an alternative-language array, a bag of
// three, a simple property, a structure in a namespace never queried, and a sequence whose item is
// a structure. The escaped ampersand reads back as a plain "&".
const char* const kPacket = R"(<?xpacket begin="" id="W5M0MpCehiHzreSzNTczkc9d"?>
<x:xmpmeta xmlns:x="adobe:ns:meta/">
 <rdf:RDF xmlns:rdf="http://www.w3.org/1999/02/22-rdf-syntax-ns#">
  <rdf:Description rdf:about=""
    xmlns:dc="http://purl.org/dc/elements/1.1/"
    xmlns:xmp="http://ns.adobe.com/xap/1.0/"
    xmlns:Iptc4xmpCore="http://iptc.org/std/Iptc4xmpCore/1.0/xmlns/">
   <dc:title><rdf:Alt><rdf:li xml:lang="x-default">Fish &amp; Chips</rdf:li></rdf:Alt></dc:title>
   <dc:subject><rdf:Bag><rdf:li>one</rdf:li><rdf:li>two</rdf:li><rdf:li>three</rdf:li></rdf:Bag></dc:subject>
   <xmp:CreatorTool>Pagehost</xmp:CreatorTool>
   <Iptc4xmpCore:CreatorContactInfo rdf:parseType="Resource">
    <Iptc4xmpCore:CiAdrCity>Basel</Iptc4xmpCore:CiAdrCity>
   </Iptc4xmpCore:CreatorContactInfo>
   <dc:creator><rdf:Seq><rdf:li rdf:parseType="Resource"><xmp:Label>Ann</xmp:Label></rdf:li></rdf:Seq></dc:creator>
  </rdf:Description>
 </rdf:RDF>
</x:xmpmeta>
<?xpacket end="w"?>)";

using Node = testing::MetaDataNode;
using testing::Walk;

// Documents opened through fDocs stay open for as long as the fixture lives.
class MetaDataAccessTest : public ::testing::Test {
protected:
    // Passing an empty packet gives a document with no metadata.
    OpenDocument& Open(const std::string& packet) {
        DocumentBuilder builder;
        builder.Spread().Xmp(packet);
        return fDocs.Open(builder);
    }
    static InterfacePtr<IMetaDataAccess> MetaData(OpenDocument& doc) {
        return InterfacePtr<IMetaDataAccess>(doc.DocumentRef(), UseDefaultIID());
    }
    // Because this helper returns void, ASSERT_TRUE ends only the helper, not the calling test.
    // The same PMString serves as both the wanted prefix and the out parameter.
    static void Register(IMetaDataAccess* meta) {
        PMString prefix("pltest");
        ASSERT_TRUE(meta->RegisterNamespace(kOurs, prefix, prefix));
    }

    OpenTestDocuments fDocs;
};

TEST_F(MetaDataAccessTest, APropertyYieldsItsOwnNodeThenItsItemsWithoutQualifiers) {
    OpenDocument& doc = Open(kPacket);
    InterfacePtr<IMetaDataAccess> meta = MetaData(doc);
    ASSERT_TRUE(meta);
    using O = IMetaDataAccess::IteratorOptions;
    // The title item's xml:lang qualifier never shows up, so dc:title yields only the array node
    // and its one item. Array nodes have empty values.
    static const struct {
        const char* ns;
        const char* path;
        O options;
        std::vector<Node> nodes;
    } cases[] = {
        {kDC,
         "dc:title",
         O::kIterNodeAndItems,
         {{"dc:title", ""}, {"dc:title[1]", "Fish & Chips"}}},
        {kDC,
         "dc:subject",
         O::kIterNodeAndItems,
         {{"dc:subject", ""},
          {"dc:subject[1]", "one"},
          {"dc:subject[2]", "two"},
          {"dc:subject[3]", "three"}}},
        {kXMP, "xmp:CreatorTool", O::kIterNodeAndAllBelow, {{"xmp:CreatorTool", "Pagehost"}}},
        {kXMP, "xmp:CreatorTool", O::kIterNodeAndItems, {{"xmp:CreatorTool", "Pagehost"}}},
        // A structure inside an item: one level gives the item, every level
        // gives its field too.
        {kDC, "dc:creator", O::kIterNodeAndItems, {{"dc:creator", ""}, {"dc:creator[1]", ""}}},
        {kDC,
         "dc:creator",
         O::kIterNodeAndAllBelow,
         {{"dc:creator", ""}, {"dc:creator[1]", ""}, {"dc:creator[1]/xmp:Label", "Ann"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        InterfacePtr<IMetaDataIterator> it(meta->CreateIterator(c.ns, c.path, c.options));
        ASSERT_TRUE(it);
        // Walk calls Next until it returns false, so after this the iterator is at its end.
        EXPECT_EQ(Walk(it), c.nodes);
        // The outputs are filled with sentinels, which shows that the call past the end leaves
        // them as they were.
        PMString ns, path, value("untouched");
        uint32 options = 7;
        EXPECT_FALSE(it->Next(ns, path, value, options)) << "the end stays the end";
        EXPECT_EQ(value.GetPlatformString(), "untouched");
    }
}

TEST_F(MetaDataAccessTest, NoIteratorForAMissingPropertyOrAnUnknownNamespace) {
    OpenDocument& doc = Open(kPacket);
    InterfacePtr<IMetaDataAccess> meta = MetaData(doc);
    static const struct {
        const char* ns;
        const char* path;
    } cases[] = {
        {kDC, "dc:description"}, {"http://nowhere.invalid/", "a"}, {kDC, ""}, {"", "dc:title"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        InterfacePtr<IMetaDataIterator> it(
            meta->CreateIterator(c.ns, c.path, IMetaDataAccess::kIterNodeAndItems));
        EXPECT_FALSE(it);
    }
    // Failed lookups must leave the packet marked unchanged.
    EXPECT_FALSE(doc.Metadata().XmpChanged());
}

TEST_F(MetaDataAccessTest, TheWholeMetadataComesSchemaBySchemaInDocumentOrder) {
    OpenDocument& doc = Open(kPacket);
    InterfacePtr<IMetaDataIterator> it(MetaData(doc)->CreateIterator());
    ASSERT_TRUE(it);
    const std::vector<Node> nodes = Walk(it);
    ASSERT_FALSE(nodes.empty());
    std::vector<std::string> paths;
    for (const Node& node : nodes)
        paths.push_back(node.path);
    // dc:subject directly follows dc:title[1], so no qualifier is placed between them and the
    // schema keeps the packet's order.
    const std::vector<std::string> dc = {"dc:title", "dc:title[1]", "dc:subject"};
    EXPECT_NE(std::search(paths.begin(), paths.end(), dc.begin(), dc.end()), paths.end());
    // Even in the whole walk, the title item's language qualifier is left out.
    EXPECT_EQ(std::count(paths.begin(), paths.end(), "dc:title[1]/?xml:lang"), 0);
    EXPECT_EQ(std::count(paths.begin(), paths.end(), "xmp:CreatorTool"), 1);

    // A document with no metadata still returns an iterator, unlike a query for a missing
    // property, but that iterator yields nothing.
    OpenDocument& empty = Open("");
    InterfacePtr<IMetaDataIterator> none(MetaData(empty)->CreateIterator());
    ASSERT_TRUE(none);
    EXPECT_TRUE(Walk(none).empty());
}

TEST_F(MetaDataAccessTest, SetTestAndRemoveMarkThePacketAndASaveKeepsThem) {
    testing::TempDir dir;
    DocumentBuilder builder;
    builder.Spread();
    // Opening the document with a file path lets Save write to that file, so it can be reopened
    // from the same place.
    OpenDocument& doc = fDocs.Open(builder.Build(), (dir.Path() / "doc.json").string());
    // The value mixes CR LF, a tab, quotes, XML special characters, the CDATA end marker and
    // multi-byte UTF-8, all of which must survive a save and a reload.
    const std::string text = "line\r\nnext\t\"quoted\" <a> & ]]> \xCE\xB1\xCE\xB2 \xF0\x9F\x98\x80";
    {
        // Inside this block, so the interface is released before the document is saved and closed.
        InterfacePtr<IMetaDataAccess> meta = MetaData(doc);
        Register(meta);
        EXPECT_FALSE(doc.Metadata().XmpChanged()) << "registering a namespace changes no document";

        EXPECT_FALSE(meta->PropertyExists(kOurs, "p1"));
        ASSERT_TRUE(meta->SetProperty(kOurs, "p1", text, 0));
        // An empty value is accepted, and the property still exists after the reload.
        ASSERT_TRUE(meta->SetProperty(kOurs, "p2", "", 0));
        EXPECT_TRUE(meta->PropertyExists(kOurs, "p1"));
        EXPECT_TRUE(doc.Metadata().XmpChanged());
    }

    auto& documents = DocumentService::Of(fDocs.host());
    documents.Save(doc);
    documents.Close(doc, false);
    OpenDocument& again = documents.Open(dir.Path() / "doc.json", false);
    InterfacePtr<IMetaDataAccess> reread = MetaData(again);
    InterfacePtr<IMetaDataIterator> it(
        reread->CreateIterator(kOurs, "p1", IMetaDataAccess::kIterDefault));
    ASSERT_TRUE(it);
    const std::vector<Node> nodes = Walk(it);
    ASSERT_EQ(nodes.size(), 1u);
    EXPECT_EQ(nodes[0].value, text) << "the value comes back byte for byte";
    EXPECT_TRUE(reread->PropertyExists(kOurs, "p2"));

    // A document just read from disk starts with its packet unchanged.
    EXPECT_FALSE(again.Metadata().XmpChanged());
    // Removing a property that does not exist returns false and leaves the change flag clear.
    EXPECT_FALSE(reread->RemoveProperty(kOurs, "p3")) << "nothing to remove";
    EXPECT_FALSE(again.Metadata().XmpChanged());
    EXPECT_TRUE(reread->RemoveProperty(kOurs, "p1"));
    EXPECT_FALSE(reread->PropertyExists(kOurs, "p1"));
    EXPECT_TRUE(again.Metadata().XmpChanged());
    // The rewritten packet holds no trace of the removed property's name.
    EXPECT_EQ(again.Metadata().XmpPacket().find("p1"), std::string::npos);
}

TEST_F(MetaDataAccessTest, ValuesTheToolkitCannotCarryAreRefusedAndLeaveNothing) {
    OpenDocument& doc = Open("");
    InterfacePtr<IMetaDataAccess> meta = MetaData(doc);
    Register(meta);
    static const struct {
        const char* what;
        const char* ns;
        const char* path;
        // The value is a std::string so the "zero byte" case keeps its embedded zero. Built from a
        // plain char pointer, it would stop at that zero.
        std::string value;
    } cases[] = {
        {"unregistered namespace", "http://nowhere.invalid/", "p", "x"},
        {"empty path", kOurs, "", "x"},
        {"zero byte", kOurs, "p", std::string("a\0b", 3)},
        {"stray continuation byte", kOurs, "p", "a\x80"},
        {"truncated sequence", kOurs, "p", "a\xC3"},
        {"overlong form", kOurs, "p", "\xC0\xAF"},
        {"encoded surrogate", kOurs, "p", "\xED\xA0\x80"},
        {"past U+10FFFF", kOurs, "p", "\xF4\x90\x80\x80"},
        {"U+FFFE", kOurs, "p", "\xEF\xBF\xBE"},
        {"U+FFFF", kOurs, "p", "x\xEF\xBF\xBF"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(meta->SetProperty(c.ns, c.path, c.value, 0));
        // After each refusal, this checks that SetProperty did not create the property before
        // failing.
        EXPECT_FALSE(meta->PropertyExists(kOurs, "p")) << "no empty property is left behind";
    }
    // Not one of the refused calls marked the packet changed.
    EXPECT_FALSE(doc.Metadata().XmpChanged());
    // Every allowed character at the edges of the ranges passes.
    EXPECT_TRUE(meta->SetProperty(kOurs, "p",
                                  "\x7F\xC2\x80\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBD"
                                  "\xF0\x90\x80\x80\xF4\x8F\xBF\xBF",
                                  0));
}

TEST_F(MetaDataAccessTest, RegisteringANamespaceAnswersItsPrefix) {
    OpenDocument& doc = Open("");
    InterfacePtr<IMetaDataAccess> meta = MetaData(doc);
    PMString prefix("pltwo");
    EXPECT_TRUE(meta->RegisterNamespace("http://ns.pagelume.invalid/two/", prefix, prefix));
    EXPECT_EQ(prefix.GetPlatformString(), "pltwo") << "one string may serve as both prefixes";
    // Registering the same URI with the same prefix succeeds again and leaves the prefix as it
    // was.
    EXPECT_TRUE(meta->RegisterNamespace("http://ns.pagelume.invalid/two/", "pltwo", prefix));
    EXPECT_EQ(prefix.GetPlatformString(), "pltwo") << "registering again is harmless";

    PMString other;
    // A new URI that asks for a prefix already taken still succeeds, and a different prefix is
    // written to other.
    EXPECT_TRUE(meta->RegisterNamespace("http://ns.pagelume.invalid/three/", "pltwo", other));
    EXPECT_FALSE(other.empty());
    EXPECT_NE(other.GetPlatformString(), "pltwo") << "a taken prefix gives another one";

    // The prefixes are empty, start with a digit, contain a colon and contain a space. Each is
    // refused, and out keeps its old contents.
    static const char* const badPrefixes[] = {"", "1x", "a:b", "a b"};
    for (const char* bad : badPrefixes) {
        PMString out("kept");
        EXPECT_FALSE(meta->RegisterNamespace("http://ns.pagelume.invalid/four/", bad, out)) << bad;
        EXPECT_EQ(out.GetPlatformString(), "kept");
    }
    PMString out;
    // An empty namespace URI is refused.
    EXPECT_FALSE(meta->RegisterNamespace("", "plfive", out));
}

}  // namespace
}  // namespace pagehost
