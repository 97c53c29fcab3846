/*
 * Tests a fluent builder that assembles a Document in memory from chained calls adding layers,
 * stories, master spreads, spreads, frames and their properties. The first test checks the built
 * model field by field, then checks that the builder's JSON text parses back into an equal model.
 * The second test checks two kinds of misuse: what a single call can see at once throws
 * std::logic_error, and what needs the whole document surfaces only at Build as a DocumentError.
 */
#include "testing/DocumentBuilder.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "format/DocumentReader.h"

namespace pagehost {
namespace {

TEST(DocumentBuilder, BuildsWhatAFileWouldHold) {
    DocumentBuilder builder;
    builder.Layer("Pictures", false)
        .Story("Two frames of text")
        .Story("An \xEF\xBF\xBC inline")
        .Story("Running head")
        .MasterSpread("A-Master")
        .TextFrame({0, 0, 100, 20}, 2)
        .Spread(2)
        .Master("A-Master")
        .TextFrame({36, 36, 300, 100}, 0)
        .Span(4)
        .OnPage(1)
        .TextFrame({36, 36, 300, 100}, 0, 1)
        .Columns(2)
        .OutOfDate()
        .OnLayer(1)
        .ImageFrame({0, 0, 50, 50}, {"/pictures/a.png", "/pictures/b.png"}, ImageKind::Pdf)
        .Rotated(45)
        .InlineImage(1, 3, {0, 0, 12, 12}, {"/pictures/c.png"})
        .Xmp("");
    const Document doc = builder.Build();

    EXPECT_EQ(builder.LastId(), 6u);
    ASSERT_EQ(doc.spreads.size(), 1u);
    // Only the one ordinary spread is counted; the master's text frame lives in masterSpreads and
    // the inline image in its story, so neither adds to these three items.
    const auto& items = doc.spreads[0].items;
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].text.span, 4);
    EXPECT_EQ(items[1].page, 1);
    EXPECT_EQ(items[1].text.thread, 1);
    EXPECT_TRUE(items[1].text.outOfDate);
    EXPECT_EQ(items[2].layer, 1);
    EXPECT_EQ(items[2].rotation, 45);
    EXPECT_EQ(items[2].image.kind, ImageKind::Pdf);
    // InlineImage(1, 3, ...) lands in story 1, whose U+FFFC sits at UTF-16 index 3 after the three
    // units of "An ".
    EXPECT_EQ(doc.stories[1].inlines[0].item.image.links[0], "/pictures/c.png");
    // Master("A-Master") given after Spread names the master of that spread's first page.
    EXPECT_EQ(doc.spreads[0].pages[0].master, "A-Master");
    EXPECT_EQ(doc.masterSpreads[0].items.size(), 1u);
    // The text form reads back into the same model.
    EXPECT_TRUE(ParseDocument(builder.Json()) == doc);
}

TEST(DocumentBuilder, ReportsMisuse) {
    // An image frame with no spread begun has nowhere to go.
    EXPECT_THROW(DocumentBuilder().ImageFrame({0, 0, 1, 1}), std::logic_error);
    // Ends a group that was never begun.
    EXPECT_THROW(DocumentBuilder().Spread().EndGroup(), std::logic_error);
    // Rotates with no item added yet to rotate.
    EXPECT_THROW(DocumentBuilder().Spread().Rotated(5), std::logic_error);
    // A lone 0xFF byte is not UTF-8, so the story text is refused at once.
    EXPECT_THROW(DocumentBuilder().Story("\xff"), std::logic_error);
    // What only the whole document can tell is checked as in a file.
    try {
        // Story index 3 with no stories at all: one call cannot know this, so Build validates it
        // as a file read would and names the path of the bad field.
        DocumentBuilder().Spread().TextFrame({0, 0, 1, 1}, 3).Build();
        ADD_FAILURE() << "built without error";
    } catch (const DocumentError& e) {
        EXPECT_STREQ(e.what(),
                     "spreads[0].items[0].story: expected the index of a story, and "
                     "there is none");
    }
}

}  // namespace
}  // namespace pagehost
