#include "testing/DocumentBuilder.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "format/DocumentReader.h"

namespace pagehost {
namespace {

TEST(DocumentBuilder, BuildsWhatAFileWouldHold) {
    DocumentBuilder builder;
    builder.layer("Pictures", false)
        .story("Two frames of text")
        .story("An \xEF\xBF\xBC inline")
        .story("Running head")
        .masterSpread("A-Master")
        .textFrame({0, 0, 100, 20}, 2)
        .spread(2)
        .master("A-Master")
        .textFrame({36, 36, 300, 100}, 0)
        .span(4)
        .onPage(1)
        .textFrame({36, 36, 300, 100}, 0, 1)
        .columns(2)
        .outOfDate()
        .onLayer(1)
        .imageFrame({0, 0, 50, 50}, {"/pictures/a.png", "/pictures/b.png"}, ImageKind::Pdf)
        .rotated(45)
        .inlineImage(1, 3, {0, 0, 12, 12}, {"/pictures/c.png"})
        .xmp("");
    const Document doc = builder.build();

    EXPECT_EQ(builder.lastId(), 6u);
    ASSERT_EQ(doc.spreads.size(), 1u);
    const auto& items = doc.spreads[0].items;
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].text.span, 4);
    EXPECT_EQ(items[1].page, 1);
    EXPECT_EQ(items[1].text.thread, 1);
    EXPECT_TRUE(items[1].text.outOfDate);
    EXPECT_EQ(items[2].layer, 1);
    EXPECT_EQ(items[2].rotation, 45);
    EXPECT_EQ(items[2].image.kind, ImageKind::Pdf);
    EXPECT_EQ(doc.stories[1].inlines[0].item.image.links[0], "/pictures/c.png");
    EXPECT_EQ(doc.spreads[0].pages[0].master, "A-Master");
    EXPECT_EQ(doc.masterSpreads[0].items.size(), 1u);
    // The text form reads back into the same model.
    EXPECT_TRUE(parseDocument(builder.json()) == doc);
}

TEST(DocumentBuilder, ReportsMisuse) {
    EXPECT_THROW(DocumentBuilder().imageFrame({0, 0, 1, 1}), std::logic_error);
    EXPECT_THROW(DocumentBuilder().spread().endGroup(), std::logic_error);
    EXPECT_THROW(DocumentBuilder().spread().rotated(5), std::logic_error);
    EXPECT_THROW(DocumentBuilder().story("\xff"), std::logic_error);
    // What only the whole document can tell is checked as in a file.
    try {
        DocumentBuilder().spread().textFrame({0, 0, 1, 1}, 3).build();
        ADD_FAILURE() << "built without error";
    } catch (const DocumentError& e) {
        EXPECT_STREQ(e.what(),
                     "spreads[0].items[0].story: expected the index of a story, and "
                     "there is none");
    }
}

}  // namespace
}  // namespace pagehost
