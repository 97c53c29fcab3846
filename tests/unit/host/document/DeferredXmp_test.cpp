// A document opened from a file whose packet holds long texts leaves them out
// of its exempi object until they are read: through the metadata interface,
// in the packet and in what a save writes, it must be the document whose
// object holds every value.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "IMetaDataAccess.h"
#include "app/StoredDescription.h"
#include "document/SerialisedXmp.h"
#include "format/DocumentWriter.h"
#include "format/ToolkitString.h"
#include "testing/TestHost.h"
#include "unit/host/document/MetaDataNodes.h"
#include "unit/host/document/OpenTestDocument.h"
#include "unit/host/format/LongText.h"

namespace pagehost {
namespace {

using testing::OpenTestDocuments;

// Past the toolkit's reach, escaped, whatever the unit.
std::string Long(const std::string& unit) {
    return testing::Long(unit, 9000);
}

// The XMP basic, PDF and test schema namespaces that the cases address properties through. kOurs
// is the URI bound to the pltest prefix in the packet.
constexpr const char* kXMP = "http://ns.adobe.com/xap/1.0/";
constexpr const char* kPDF = "http://ns.adobe.com/pdf/1.3/";
constexpr const char* kOurs = "http://ns.pagelume.invalid/test/";

// Three long texts (one of them the creator tool, which another schema's
// property names too) among short properties.
std::string Packet() {
    // Label stays short, while CreatorTool, pltest:a and pltest:b are long texts with entity
    // references, so the stored text differs from the values it decodes to.
    return "<?xpacket begin=\"\xEF\xBB\xBF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n"
           "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">\n"
           " <rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n"
           "  <rdf:Description rdf:about=\"\"\n"
           "    xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\"\n"
           "    xmlns:pltest=\"http://ns.pagelume.invalid/test/\">\n"
           "   <xmp:Label>short</xmp:Label>\n"
           "   <xmp:CreatorTool>" +
           Long("Tool &amp; ") +
           "</xmp:CreatorTool>\n"
           "   <pltest:a>" +
           Long("&lt;Page ID=\"1\"&gt;&#xA;\xC3\xA9/9j/4AAQ+&amp;") +
           "</pltest:a>\n"
           "   <pltest:b>" +
           Long("b&#x9;") +
           "</pltest:b>\n"
           "  </rdf:Description>\n"
           " </rdf:RDF>\n"
           "</x:xmpmeta>\n"
           "<?xpacket end=\"w\"?>";
}

using Node = testing::MetaDataNode;
using testing::Walk;

InterfacePtr<IMetaDataAccess> MetaData(OpenDocument& doc) {
    return InterfacePtr<IMetaDataAccess>(doc.DocumentRef(), UseDefaultIID());
}

std::string Read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// "pagelume", sixteen hex digits, "n" and a digit.
bool HoldsAMarker(const std::string& text) {
    // Each occurrence is checked, because "pagelume" also appears in the test namespace followed
    // by ".invalid", which fails the pattern. Searching again from at + 1 finds every later
    // occurrence.
    for (std::size_t at = text.find("pagelume"); at != std::string::npos;
         at = text.find("pagelume", at + 1)) {
        const std::string rest = text.substr(at + 8, 18);
        // find_first_not_of returning 16 means the first sixteen characters are lowercase hex and
        // the seventeenth is not. For example, "pagelume0123456789abcdefn3" matches.
        if (rest.size() == 18 && rest.find_first_not_of("0123456789abcdef") == 16 &&
            rest[16] == 'n' && rest[17] >= '0' && rest[17] <= '9')
            return true;
    }
    return false;
}

// The packet as the toolkit writes `xmp`, every value in it.
std::string ToolkitText(XmpPtr xmp) {
    ToolkitString text;
    // Serialises with no options and no padding. A failure is recorded, but the text is still
    // returned.
    EXPECT_TRUE(xmp_serialize(xmp, text.get(), 0, 0));
    return std::string(text.view());
}

class DeferredXmpTest : public ::testing::Test {
protected:
    // Every test starts with the packet stored in File().
    void SetUp() override { Write(File()); }
    static void Write(const std::filesystem::path& file) {
        DocumentBuilder builder;
        builder.Spread().Xmp(Packet());
        WriteDocumentFile(builder.Build(), file);
    }
    std::filesystem::path File() const { return fDir.Path() / "doc.json"; }
    // The same document with every value in its object.
    OpenDocument& Whole() {
        DocumentBuilder builder;
        builder.Spread().Xmp(Packet());
        // Opened from the built document rather than from a file, then asked for its XMP whole, so
        // its object holds every value from the start.
        OpenDocument& whole = fDocs.Open(builder.Build(), (fDir.Path() / "whole.json").string());
        whole.Metadata().Xmp();
        return whole;
    }

    testing::TempDir fDir;
    // Declared after fDir, so the documents are destroyed before the folder they live in.
    OpenTestDocuments fDocs;
};

TEST_F(DeferredXmpTest, ValuesReadThroughTheInterfaceAreTheStoredOnes) {
    OpenDocument& doc = fDocs.OpenFile(File());
    ASSERT_NE(doc.Metadata().XmpValues(), nullptr) << "the long texts were left out";
    OpenDocument& whole = Whole();

    InterfacePtr<IMetaDataIterator> all(MetaData(doc)->CreateIterator());
    InterfacePtr<IMetaDataIterator> allWhole(MetaData(whole)->CreateIterator());
    // Walking every node gives the same names and values whether the long texts were left out or
    // not.
    EXPECT_EQ(Walk(all), Walk(allWhole));
    for (const char* name : {"a", "b"}) {
        SCOPED_TRACE(name);
        InterfacePtr<IMetaDataIterator> one(
            MetaData(doc)->CreateIterator(kOurs, name, IMetaDataAccess::kIterDefault));
        InterfacePtr<IMetaDataIterator> oneWhole(
            MetaData(whole)->CreateIterator(kOurs, name, IMetaDataAccess::kIterDefault));
        const std::vector<Node> nodes = Walk(one);
        ASSERT_EQ(nodes.size(), 1u);
        // Over 2000 characters, so the value read back is the long text itself.
        EXPECT_GT(nodes[0].value.size(), 2000u);
        EXPECT_EQ(nodes, Walk(oneWhole));
    }
    // Reading through the interface alone does not count as a change.
    EXPECT_FALSE(doc.Metadata().XmpChanged());
    EXPECT_EQ(doc.Metadata().XmpPacket(), Packet()) << "unchanged, the packet is the stored text";
}

TEST_F(DeferredXmpTest, EditsAndSavesGiveWhatTheWholeObjectGives) {
    using Edit = std::function<void(IMetaDataAccess*)>;
    struct Case {
        const char* what;
        Edit edit;
    };
    const Case cases[] = {
        {"nothing changed", [](IMetaDataAccess*) {}},
        {"a short property set", [](IMetaDataAccess* m) { m->SetProperty(kXMP, "Label", "x", 0); }},
        {"a long one removed", [](IMetaDataAccess* m) { m->RemoveProperty(kOurs, "a"); }},
        {"a long one set again",
         [](IMetaDataAccess* m) { m->SetProperty(kOurs, "pltest:b", "new", 0); }},
        {"every long one removed",
         [](IMetaDataAccess* m) {
             m->RemoveProperty(kOurs, "a");
             m->RemoveProperty(kOurs, "b");
             m->RemoveProperty(kXMP, "CreatorTool");
         }},
        {"a qualifier added to a long one",
         [](IMetaDataAccess* m) { m->SetProperty(kOurs, "a/?xml:lang", "en", 0); }},
        {"a long one removed by another name, then set",
         [](IMetaDataAccess* m) {
             m->RemoveProperty(kPDF, "Creator");
             m->SetProperty(kXMP, "CreatorTool", "later", 0);
         }},
        {"a long one removed by another name",
         [](IMetaDataAccess* m) {
             // Removing the PDF Creator also removes the XMP CreatorTool, as the check after it
             // shows.
             EXPECT_TRUE(m->RemoveProperty(kPDF, "Creator"));
             EXPECT_FALSE(m->PropertyExists(kXMP, "CreatorTool"));
         }},
        {"a long one set in the place of a stored one",
         [](IMetaDataAccess* m) { m->SetProperty(kOurs, "a", Long("new &amp; "), 0); }},
        {"long ones set, one twice, one with its prefix",
         [](IMetaDataAccess* m) {
             m->SetProperty(kOurs, "c", Long("c\t<x>"), 0);
             m->SetProperty(kOurs, "pltest:d", Long("d"), 0);
             // c is set twice, so the second value must replace the first in what is saved.
             m->SetProperty(kOurs, "c", Long("c again "), 0);
         }},
        {"a long one set, then removed by its prefixed name",
         [](IMetaDataAccess* m) {
             m->SetProperty(kOurs, "c", Long("c"), 0);
             EXPECT_TRUE(m->RemoveProperty(kOurs, "pltest:c"));
         }},
        {"a long one set, then given a qualifier",
         [](IMetaDataAccess* m) {
             m->SetProperty(kOurs, "c", Long("c"), 0);
             m->SetProperty(kOurs, "c/?xml:lang", "en", 0);
         }},
        {"a long one set that the toolkit writes otherwise",
         [](IMetaDataAccess* m) { m->SetProperty(kOurs, "c", Long("c\x7F"), 0); }},
        {"a long one set with a prefix that is not the schema's",
         [](IMetaDataAccess* m) { m->SetProperty(kXMP, "pltest:Nickname", Long("n"), 0); }},
    };
    int number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new file for each case, so no earlier edit or save carries into the next case.
        const std::filesystem::path file = fDir.Path() / ("case" + std::to_string(++number));
        Write(file);
        OpenDocument& doc = fDocs.OpenFile(file);
        ASSERT_NE(doc.Metadata().XmpValues(), nullptr);
        OpenDocument& whole = Whole();
        // The same edit goes to both documents, so any difference afterwards comes from the
        // deferred one.
        c.edit(MetaData(doc));
        c.edit(MetaData(whole));

        DocumentService::Of(fDocs.host()).Save(doc);
        const std::string saved = Read(file);
        // The saved file must hold real values and no marker.
        EXPECT_FALSE(HoldsAMarker(saved));
        // Changed or not, the deferred document's packet must match the whole one's.
        EXPECT_EQ(doc.Metadata().XmpPacket(), whole.Metadata().XmpPacket());
        // Changed, it is the toolkit's own serialisation of every value.
        if (doc.Metadata().XmpChanged()) {
            EXPECT_TRUE(doc.Metadata().XmpPacket() == ToolkitText(whole.Metadata().Xmp()));
        }
        EXPECT_FALSE(HoldsAMarker(doc.Metadata().XmpPacket()));

        auto& documents = DocumentService::Of(fDocs.host());
        // Closed so the file is opened afresh, and what was saved must read back as the whole
        // document's packet.
        documents.Close(doc, false);
        EXPECT_EQ(fDocs.OpenFile(file).Metadata().XmpPacket(), whole.Metadata().XmpPacket());
    }
}

TEST_F(DeferredXmpTest, TheStoredTextGoesOnceNoValueIsReadFromIt) {
    OpenDocument& doc = fDocs.OpenFile(File());
    InterfacePtr<IMetaDataAccess> meta = MetaData(doc);
    ASSERT_TRUE(meta->RemoveProperty(kOurs, "a"));
    ASSERT_TRUE(meta->SetProperty(kOurs, "b", "short", 0));
    EXPECT_NE(doc.Metadata().XmpValues(), nullptr) << "the creator tool is still to be read";
    ASSERT_TRUE(meta->RemoveProperty(kXMP, "CreatorTool"));
    // Removing the last long text still held aside drops the stored values.
    EXPECT_EQ(doc.Metadata().XmpValues(), nullptr);

    // An iterator made before keeps what it reads.
    OpenDocument& other = fDocs.OpenFile(File());
    // Created before the edits, while b still holds the stored long text.
    InterfacePtr<IMetaDataIterator> iterator(
        MetaData(other)->CreateIterator(kOurs, "b", IMetaDataAccess::kIterDefault));
    ASSERT_TRUE(MetaData(other)->SetProperty(kOurs, "pltest:b", "short", 0));
    ASSERT_TRUE(MetaData(other)->RemoveProperty(kOurs, "a"));
    ASSERT_TRUE(MetaData(other)->RemoveProperty(kXMP, "CreatorTool"));
    EXPECT_EQ(other.Metadata().XmpValues(), nullptr);
    const std::vector<Node> nodes = Walk(iterator);
    ASSERT_EQ(nodes.size(), 1u);
    // What it yields has no marker, even though the stored values went away after it was made.
    EXPECT_FALSE(HoldsAMarker(nodes[0].value));
}

// A description of many pieces set through the interface stays out of the
// toolkit: each is held apart, a marker in its place, and read from there by
// a write and by the reading of the stored description.
TEST_F(DeferredXmpTest, LongValuesSetThroughTheInterfaceAreHeldApart) {
    constexpr const char* kLuma = "http://ns.pagelume.invalid/lumaInfo/1.0/";
    DocumentBuilder builder;
    builder.Spread();
    OpenDocument& doc = fDocs.Open(builder.Build(), (fDir.Path() / "held.json").string());
    InterfacePtr<IMetaDataAccess> meta = MetaData(doc);
    PMString prefix;
    // Registers the lumaInfo namespace with the suggested prefix vyk. The prefix it actually gets
    // is written to prefix.
    ASSERT_TRUE(meta->RegisterNamespace(kLuma, "vyk", prefix));
    // A plain toolkit object that receives every same set. Its serialisation is the expected
    // packet.
    XmpPtr reference = xmp_new_empty();
    std::vector<std::string> pieces;
    auto set = [&](const char* schema, const std::string& name, const std::string& value) {
        ASSERT_TRUE(meta->SetProperty(schema, name.c_str(), value, 0));
        ASSERT_TRUE(xmp_set_property(reference, schema, name.c_str(), value.c_str(), 0));
    };
    set(kXMP, "Label", "short");
    // Forty long values, each built from a unit holding its number, a tag, and characters that XML
    // must escape.
    for (int number = 1; number <= 40; ++number) {
        std::string unit = "<Page ID=\"";
        unit += std::to_string(number);
        unit += "\">&\n";
        const std::string piece = Long(unit);
        set(kLuma, "lumaInfo" + std::to_string(number), piece);
        pieces.push_back(piece);
    }
    set(kXMP, "Nickname", "after");
    const std::string seven = Long("seven");
    set(kLuma, "lumaInfo7", seven);
    pieces[6].swap(*std::make_unique<std::string>(seven));
    ASSERT_NE(doc.Metadata().XmpValues(), nullptr);
    // The values are held apart: the object carries markers, and XmpValues holds the texts.
    EXPECT_TRUE(SerialisedXmp(doc.Metadata().XmpWithMarkers(), *doc.Metadata().XmpValues()).Held());

    const std::string expected = ToolkitText(reference);
    EXPECT_EQ(doc.Metadata().XmpPacket(), expected);
    const std::optional<app::StoredDescription> stored =
        app::ReadStoredDescription(app::StoredPiecesOf(doc));
    ASSERT_TRUE(stored);
    // Still 40 pieces, because the second lumaInfo7 replaced the first.
    EXPECT_EQ(stored->pieces, 40);
    std::string joined;
    for (const std::string& piece : pieces)
        joined += piece;
    // The pieces join in order from 1 to 40, with the seventh's new value in place.
    EXPECT_EQ(stored->text, joined);

    DocumentService::Of(fDocs.host()).Save(doc);
    // The write reads each value from where it is held, so the file holds no marker.
    EXPECT_FALSE(HoldsAMarker(Read(doc.File())));
    EXPECT_EQ(fDocs.OpenFile(doc.File()).Metadata().XmpPacket(), expected);
    // Asked for whole, the object gets every value.
    EXPECT_EQ(ToolkitText(doc.Metadata().Xmp()), expected);
    // Once the object holds every value, nothing is held apart.
    EXPECT_EQ(doc.Metadata().XmpValues(), nullptr);
    xmp_free(reference);
}

}  // namespace
}  // namespace pagehost
