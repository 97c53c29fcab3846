// Storage of the description in the document's XMP: the pieces and where
// they are cut, the removal of an earlier save's pieces, the switches, and a
// document without metadata.
#include <exempi/xmp.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HostIDs.h"
#include "app/LumaInfoFormat.h"
#include "core/ObjectModel.h"
#include "export/CreatePagesPreview.h"
#include "export/QEX5PRVResponder.h"
#include "shell/QEX5PRVActionComponent.h"
#include "testing/FaultSwitch.h"
#include "unit/export/ResponderFixture.h"
#include "unit/host/document/OpenTestDocument.h"

namespace {

using pagehost::DocumentBuilder;
using pagehost::OpenDocument;
using pagehost::testing::OpenTestDocuments;
using pagehost::testing::ScopedFault;

// The namespace every piece is read from and checked against in these tests; the last test
// compares it with the host tool's own constant, so reads here match where the host looks.
const char* const kNS = QEX5PRVResponder::kLumaInfoNamespaceURI;

std::string PieceName(int number) {
    // Piece numbers start at 1, so PieceName(3) gives "lumaInfo3"; Pieces and Has both build their
    // property names through here.
    return "lumaInfo" + std::to_string(number);
}

// The stored pieces from "lumaInfo1" up to the first missing number, read
// straight from the document's toolkit object.
std::vector<std::string> Pieces(OpenDocument& doc) {
    // Reads pieces in number order and stops at the first number the toolkit reports missing, so a
    // piece past a gap is never returned; a reader of the stored text behaves the same way.
    std::vector<std::string> pieces;
    // One toolkit string is reused for every read and freed once after the loop.
    XmpStringPtr value = xmp_string_new();
    for (int number = 1;; ++number) {
        uint32_t options = 0;
        if (!xmp_get_property(doc.Metadata().Xmp(), kNS, PieceName(number).c_str(), value,
                              &options))
            break;
        pieces.emplace_back(xmp_string_cstr(value));
    }
    xmp_string_free(value);
    return pieces;
}

bool Has(OpenDocument& doc, int number) {
    // Checks one number on its own, unlike Pieces, so it can see a piece that lies past a gap.
    return xmp_has_property(doc.Metadata().Xmp(), kNS, PieceName(number).c_str());
}

std::string Join(const std::vector<std::string>& pieces) {
    std::string text;
    for (const std::string& piece : pieces)
        text += piece;
    return text;
}

// Sets the XML switch and the save-without-preview flag for one test.
class ScopedSwitches : pagelume_test::ScopedPluginSettings {
public:
    // The ScopedPluginSettings base is constructed before these two static switches are written.
    ScopedSwitches(bool16 saveXML, bool withoutPreview) {
        CreatePagesPreview::doSaveXML_m = saveXML;
        QEX5PRVActionComponent::m_save_wo_preview = withoutPreview;
    }
};

class ResponderStorageTest : public pagelume_test::ResponderTest {
protected:
    // Each call opens a new one-page document, so every case of a loop starts without stored
    // pieces.
    OpenDocument& Open() { return OpenOnePage(); }
    // Stores `text` as a save would; answers the result.
    bool Store(OpenDocument& doc, const std::string& text) {
        fResponder.m_xmlData = text;
        InterfacePtr<IDocument> document = DocumentOf(doc);
        // Every Store also checks the two expectations below: no transaction is left open, and
        // m_xmlData still holds the same text after the call.
        const bool result = fResponder.InsertStreamToXMP(document);
        EXPECT_EQ(doc.DB().GetTransactionDepth(), 0) << "the transaction is ended";
        EXPECT_EQ(fResponder.m_xmlData, text) << "the text itself is left as it was";
        return result;
    }

    // The default for every test is XML on and save-without-preview off, so Store really writes
    // pieces unless a test sets other switches.
    ScopedSwitches fSwitches{kTrue, false};
};

// Text of `size` ASCII bytes whose bytes at `at` are replaced by `insert`.
std::string Text(size_t size, size_t at = 0, const std::string& insert = "") {
    std::string text(size, 'a');
    // Puts an uppercase letter every 97 bytes, for example 'A' at 0 and 'T' at 97 (97 % 26 = 19).
    // A cut shifted by even one byte then changes the joined text.
    for (size_t i = 0; i < size; i += 97)
        text[i] = static_cast<char>('A' + i % 26);  // so a shifted cut would show
    // replace keeps the size unchanged: `insert` overwrites exactly insert.size() bytes starting
    // at `at`.
    text.replace(at, insert.size(), insert);
    return text;
}

// Each piece that is not the last must end on an ASCII byte. For example, a three-byte euro sign
// at bytes 29998 to 30000 moves the cut back to 29998, leaving 30005 - 29998 = 7 bytes. A
// four-byte character ending exactly at 30000 is also moved, because its last byte is not ASCII.
TEST_F(ResponderStorageTest, PiecesOfAtMost30000BytesEndingOnWholeCharacters) {
    const std::string alpha = "\xCE\xB1";         // two bytes
    const std::string euro = "\xE2\x82\xAC";      // three bytes
    const std::string grin = "\xF0\x9F\x98\x80";  // four bytes
    static const struct {
        const char* what;
        std::string text;
        std::vector<size_t> sizes;
    } cases[] = {
        {"29999 bytes", Text(29999), {29999}},
        {"30000 bytes", Text(30000), {30000}},
        {"30001 bytes", Text(30001), {30000, 1}},
        {"60000 bytes", Text(60000), {30000, 30000}},
        {"60001 bytes", Text(60001), {30000, 30000, 1}},
        {"a two-byte character across the cut", Text(30002, 29999, alpha), {29999, 3}},
        {"a three-byte character across the cut", Text(30005, 29998, euro), {29998, 7}},
        {"a four-byte character ending at the cut", Text(30003, 29996, grin), {29996, 7}},
        {"a character ending the last piece whole", Text(30000, 29998, alpha), {30000}},
        {"non-ASCII up to the cut",
         Text(30010, 29990, std::string(5, 'x') + alpha + alpha + alpha + alpha + alpha),
         {29995, 15}},
        {"one byte", "x", {1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        OpenDocument& doc = Open();
        ASSERT_TRUE(Store(doc, c.text));
        const std::vector<std::string> pieces = Pieces(doc);
        std::vector<size_t> sizes;
        for (const std::string& piece : pieces)
            sizes.push_back(piece.size());
        EXPECT_EQ(sizes, c.sizes);
        EXPECT_EQ(Join(pieces), c.text);
        // Checks every piece except the last; the last piece may end on any byte.
        for (size_t i = 0; i + 1 < pieces.size(); ++i)
            EXPECT_LT(static_cast<unsigned char>(pieces[i].back()), 0x80) << "piece " << i + 1;
    }
}

// When a 30000-byte window holds no ASCII byte, the cut still falls between whole UTF-8
// characters. The check is that the toolkit stored every piece and the joined pieces equal the
// text.
TEST_F(ResponderStorageTest, AWindowWithoutAnyASCIIByteIsCutBetweenCharacters) {
    // A frame text of Greek and of four-byte characters, longer than a piece.
    static const struct {
        const char* what;
        std::string first;
        std::string unit;
        size_t count;
    } cases[] = {{"Greek", "", "\xCE\xB1", 40000},
                 {"emoji", "", "\xF0\x9F\x98\x80", 20000},
                 {"CJK after a Greek letter, so the window ends inside a character", "\xCE\xB1",
                  "\xE4\xB8\xAD", 25000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string text = c.first;
        for (size_t i = 0; i < c.count; ++i)
            text += c.unit;
        // The text ends in ASCII, so only the non-ASCII run before it tests the cut.
        text += "</lumaInfo>";
        OpenDocument& doc = Open();
        ASSERT_TRUE(Store(doc, text));
        const std::vector<std::string> pieces = Pieces(doc);
        ASSERT_GE(pieces.size(), 2u);
        for (const std::string& piece : pieces) {
            EXPECT_FALSE(piece.empty());
            EXPECT_LE(piece.size(), QEX5PRVResponder::kLumaInfoPieceBytes);
        }
        EXPECT_EQ(Join(pieces), text) << "each piece is whole UTF-8, so the toolkit took it";
    }
}

// Storing 150000 bytes gives 5 pieces of 30000. Storing 45000 bytes then leaves pieces 1 and 2
// (30000 + 15000), and pieces 3 to 5 of the earlier save are gone.
TEST_F(ResponderStorageTest, ANewSaveReplacesTheConsecutivePiecesOfTheLastOne) {
    OpenDocument& doc = Open();
    ASSERT_TRUE(Store(doc, Text(150000)));
    ASSERT_EQ(Pieces(doc).size(), 5u);
    ASSERT_TRUE(Store(doc, Text(45000)));
    EXPECT_EQ(Pieces(doc).size(), 2u);
    EXPECT_FALSE(Has(doc, 3));
    EXPECT_EQ(Join(Pieces(doc)), Text(45000));
    EXPECT_TRUE(doc.Metadata().XmpChanged());
    EXPECT_NE(doc.Metadata().XmpPacket().find("lumaInfo2"), std::string::npos)
        << "a save writes the pieces with the packet";
}

// Piece 4 is removed by hand, leaving 1, 2, 3 and 5. Removing the old pieces stops at the gap at
// 4, so piece 5 survives the next save.
TEST_F(ResponderStorageTest, RemovalStopsAtTheFirstMissingNumber) {
    OpenDocument& doc = Open();
    ASSERT_TRUE(Store(doc, Text(150000)));
    {
        InterfacePtr<IMetaDataAccess> meta(doc.DocumentRef(), UseDefaultIID());
        ASSERT_TRUE(meta->RemoveProperty(kNS, "lumaInfo4"));
    }
    ASSERT_TRUE(Store(doc, Text(10)));
    EXPECT_EQ(Join(Pieces(doc)), Text(10)) << "a reader stops at the gap as well";
    EXPECT_FALSE(Has(doc, 2));
    EXPECT_FALSE(Has(doc, 3));
    EXPECT_TRUE(Has(doc, 5)) << "the piece past the gap stays";
}

// With either switch off, or with an empty text, Store still returns true. It writes no piece, but
// it does remove the 3 pieces of the 70000-byte save.
TEST_F(ResponderStorageTest, WithoutADescriptionToStoreTheOldOneIsOnlyRemoved) {
    static const struct {
        const char* what;
        bool16 saveXML;
        bool withoutPreview;
        std::string text;
    } cases[] = {
        {"XML switch off", kFalse, false, "<lumaInfo></lumaInfo>"},
        {"save without preview", kTrue, true, "<lumaInfo></lumaInfo>"},
        {"both", kFalse, true, "<lumaInfo></lumaInfo>"},
        {"nothing was built", kTrue, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        OpenDocument& doc = Open();
        ASSERT_TRUE(Store(doc, Text(70000)));
        ScopedSwitches switches(c.saveXML, c.withoutPreview);
        EXPECT_TRUE(Store(doc, c.text));
        EXPECT_FALSE(Has(doc, 1));
        EXPECT_FALSE(Has(doc, 2));
        EXPECT_FALSE(Has(doc, 3));
    }
}

// Hiding the metadata interface makes Store answer false and leaves the packet and the stored 100
// bytes unchanged; a null document also answers false.
TEST_F(ResponderStorageTest, NoDocumentOrNoMetadataLeavesEverythingUntouched) {
    OpenDocument& doc = Open();
    ASSERT_TRUE(Store(doc, Text(100)));
    const std::string packet = doc.Metadata().XmpPacket();
    {
        // The fault name is the missing-interface prefix followed by the interface ID in hex.
        ScopedFault hidden(pagehost::faults::kMissingInterfacePrefix +
                           pagehost::HexID(IID_IMETADATAACCESS.Get()));
        EXPECT_FALSE(Store(doc, Text(40000)));
    }
    EXPECT_EQ(doc.Metadata().XmpPacket(), packet);
    EXPECT_EQ(Join(Pieces(doc)), Text(100));

    InterfacePtr<IDocument> none;
    EXPECT_FALSE(fResponder.InsertStreamToXMP(none));
}

// Calls InsertStreamToXMP directly rather than through Store, because Store expects depth 0. Here
// a transaction is already open, and depth must stay at 1 when the step's own begin is refused.
TEST_F(ResponderStorageTest, AFailingTransactionBeginDoesNotUnbalanceTheDatabase) {
    OpenDocument& doc = Open();
    doc.DB().BeginTransaction();
    {
        ScopedFault refuse(pagehost::faults::kTransactionBeginFails);
        fResponder.m_xmlData = Text(10);
        InterfacePtr<IDocument> document = OpenTestDocuments::DocumentOf(doc);
        EXPECT_TRUE(fResponder.InsertStreamToXMP(document));
    }
    EXPECT_EQ(doc.DB().GetTransactionDepth(), 1) << "only what was begun is ended";
    doc.DB().EndTransaction();
}

TEST(LumaInfoNamespace, TheHostToolReadsWhereThePluginWrites) {
    EXPECT_STREQ(QEX5PRVResponder::kLumaInfoNamespaceURI, pagehost::app::kLumaInfoNamespaceURI);
    // The plug-in's property format must be the host's prefix followed by a "%d" number.
    EXPECT_EQ(std::string(QEX5PRVResponder::kLumaInfoPropertyFormat),
              std::string(pagehost::app::kLumaInfoPropertyPrefix) + "%d");
    EXPECT_STREQ(QEX5PRVResponder::kLumaInfoPrefix, "vyk");
}

}  // namespace
