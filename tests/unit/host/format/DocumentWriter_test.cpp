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
    const Document first = readDocumentFile(kFixture);
    const std::string text = formatDocument(first);
    const Document second = parseDocument(text);
    EXPECT_TRUE(first == second);
    // And the text is stable from then on.
    EXPECT_EQ(formatDocument(second), text);
}

TEST(DocumentWriter, SavedFileReadsBackEqual) {
    TempDir dir;
    const Document document = readDocumentFile(kFixture);
    writeDocumentFile(document, dir.Path() / "copy.json");
    EXPECT_TRUE(readDocumentFile(dir.Path() / "copy.json") == document);
    EXPECT_EQ(pagehost_test::entries(dir.Path()), std::vector<std::string>{"copy.json"});
}

TEST(DocumentWriter, KeepsValuesThatDefaultsWouldHide) {
    // Values right next to the defaults, and a story of nothing but
    // characters that need care in JSON.
    Document document = readDocumentFile(kFixture);
    document.stories[0].text = u"\"quoted\"\\\t\u0001\u00e9\U0001F600";
    document.stories[0].pointSize = 12.000000000000002;
    document.spreads[0].items[0].rotation = -1e-9;
    document.spreads[0].items[0].bounds.right = 576.1;
    document.spreads[0].items[0].text.span = 0;
    document.layers[2].visible = true;
    computeGeometry(document);
    EXPECT_TRUE(parseDocument(formatDocument(document)) == document);
}

TEST(DocumentWriter, RefusesTextTheFormatCannotHold) {
    Document document = readDocumentFile(kFixture);
    document.stories[4].text = u"broken \xD800 pair";
    try {
        formatDocument(document);
        ADD_FAILURE() << "formatted without error";
    } catch (const DocumentError& e) {
        EXPECT_STREQ(e.what(), "stories[4].text: the text holds a surrogate without its partner");
    }
}

TEST(DocumentWriter, AFailedSaveLeavesTheOldFileWhole) {
    TempDir dir;
    const std::filesystem::path file = dir.Path() / "doc.json";
    const Document good = readDocumentFile(kFixture);
    writeDocumentFile(good, file);
    const std::string before = pagehost_test::readFile(file);

    // A model that breaks a rule of the format is refused before any byte
    // is written.
    Document bad = good;
    bad.spreads[0].items[0].text.story = 99;
    try {
        writeDocumentFile(bad, file);
        ADD_FAILURE() << "saved without error";
    } catch (const DocumentError& e) {
        EXPECT_STREQ(e.what(), "spreads[0].items[0].story: expected the index of a story (0 to 5)");
    }
    EXPECT_EQ(pagehost_test::readFile(file), before);
    EXPECT_EQ(pagehost_test::entries(dir.Path()), std::vector<std::string>{"doc.json"});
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
    EXPECT_EQ(formatDocument(document), R"({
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
