#include "format/DocumentWriter.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>

#include "format/DocumentReader.h"
#include "testing/TestHost.h"
#include "unit/host/FileHelpers.h"

namespace pagehost {
namespace {

using pagehost::testing::TempDir;

const std::filesystem::path kFixture = std::filesystem::path(PAGELUME_FIXTURES) / "every_kind.json";

TEST(DocumentWriter, OpenSaveOpenGivesTheSameModel) {
    const Document first = ReadDocumentFile(kFixture);
    const std::string text = FormatDocument(first);
    const Document second = ParseDocument(text);
    EXPECT_TRUE(first == second);
    // And the text is stable from then on.
    EXPECT_EQ(FormatDocument(second), text);
}

TEST(DocumentWriter, SavedFileReadsBackEqual) {
    TempDir dir;
    const Document document = ReadDocumentFile(kFixture);
    WriteDocumentFile(document, dir.Path() / "copy.json");
    EXPECT_TRUE(ReadDocumentFile(dir.Path() / "copy.json") == document);
    EXPECT_EQ(pagehost_test::entries(dir.Path()), std::vector<std::string>{"copy.json"});
}

TEST(DocumentWriter, KeepsValuesThatDefaultsWouldHide) {
    // Values right next to the defaults, and a story of nothing but
    // characters that need care in JSON.
    Document document = ReadDocumentFile(kFixture);
    document.stories[0].text = u"\"quoted\"\\\t\u0001\u00e9\U0001F600";
    document.stories[0].pointSize = 12.000000000000002;
    document.spreads[0].items[0].rotation = -1e-9;
    document.spreads[0].items[0].bounds.right = 576.1;
    document.spreads[0].items[0].text.span = 0;
    document.layers[2].visible = true;
    ComputeGeometry(document);
    EXPECT_TRUE(ParseDocument(FormatDocument(document)) == document);
}

TEST(DocumentWriter, RefusesTextTheFormatCannotHold) {
    Document document = ReadDocumentFile(kFixture);
    document.stories[4].text = u"broken \xD800 pair";
    try {
        FormatDocument(document);
        ADD_FAILURE() << "formatted without error";
    } catch (const DocumentError& e) {
        EXPECT_STREQ(e.what(), "stories[4].text: the text holds a surrogate without its partner");
    }
}

TEST(DocumentWriter, AFailedSaveLeavesTheOldFileWhole) {
    TempDir dir;
    const std::filesystem::path file = dir.Path() / "doc.json";
    const Document good = ReadDocumentFile(kFixture);
    WriteDocumentFile(good, file);
    const std::string before = pagehost_test::readFile(file);

    // A model that breaks a rule of the format is refused before any byte
    // is written.
    Document bad = good;
    bad.spreads[0].items[0].text.story = 99;
    try {
        WriteDocumentFile(bad, file);
        ADD_FAILURE() << "saved without error";
    } catch (const DocumentError& e) {
        EXPECT_STREQ(e.what(), "spreads[0].items[0].story: expected the index of a story (0 to 5)");
    }
    EXPECT_EQ(pagehost_test::readFile(file), before);
    EXPECT_EQ(pagehost_test::entries(dir.Path()), std::vector<std::string>{"doc.json"});
}

// An open document's packet, unchanged since its reading checked its cost,
// is not costed again when the file written is at least as large as the one
// it passed for; a smaller file could hold it to a smaller budget, and is
// checked.
TEST(DocumentWriter, CostsAPacketAgainUnlessItPassedForAFileNoLarger) {
    // 12,000 properties in one element: more lookups than the least budget,
    // so only a document of some 72 MB may hold them.
    std::string packet =
        "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF "
        "xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\"><rdf:Description "
        "rdf:about=\"\" xmlns:lumaInfo=\"http://example.com/lumaInfo/\">";
    for (int i = 1; i <= 12000; ++i) {
        const std::string name = "lumaInfo:lumaInfo" + std::to_string(i);
        packet += "<" + name + ">v</" + name + ">";
    }
    packet += "</rdf:Description></rdf:RDF></x:xmpmeta>";
    Document document = ReadDocumentFile(kFixture);
    document.xmp = packet;
    const std::uintmax_t size = FormatDocument(document).size();

    TempDir dir;
    const std::filesystem::path file = dir.Path() / "doc.json";
    const struct {
        const char* what;
        std::uintmax_t checkedFor;
        bool written;
    } cases[] = {
        {"never checked", 0, false},
        {"checked for a larger file", size + 1, false},
        {"checked for a file of the same size", size, true},
        {"checked for a smaller file", size / 2, true},
    };
    for (const auto& c : cases) {
        std::filesystem::remove(file);
        bool written = true;
        try {
            WriteDocumentFile(document, file, ReadBack::No, nullptr, c.checkedFor);
        } catch (const DocumentError& e) {
            written = false;
            EXPECT_STREQ(e.what(),
                         "xmp: the XMP packet holds too many properties in one element to be "
                         "read in reasonable time")
                << c.what;
        }
        EXPECT_EQ(written, c.written) << c.what;
        EXPECT_EQ(std::filesystem::exists(file), c.written) << c.what;
    }
}

TEST(DocumentWriter, LeavesOutDefaults) {
    Document document;
    document.layers.push_back(DocumentLayer{"Only", true});
    Spread spread;
    spread.pages.push_back(Page{});
    PageItem frame;
    frame.id = 1;
    frame.bounds = Rect{0, 0, 10, 10};
    frame.page = 0;
    spread.items.push_back(frame);
    document.spreads.push_back(spread);
    EXPECT_EQ(FormatDocument(document), R"({
  "format": "pagehost-document/1",
  "layers": [
    {
      "name": "Only"
    }
  ],
  "spreads": [
    {
      "pages": [
        {
          "width": 612.0,
          "height": 792.0
        }
      ],
      "items": [
        {
          "id": 1,
          "type": "image",
          "page": 0,
          "bounds": [
            0.0,
            0.0,
            10.0,
            10.0
          ]
        }
      ]
    }
  ]
}
)");
}

}  // namespace
}  // namespace pagehost
