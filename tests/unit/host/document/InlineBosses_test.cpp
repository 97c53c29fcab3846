// Stories and the objects anchored in their text: the story list, the
// owned-item strand, inline data, and where an inline object stands and
// which page owns it. Inline frames may hold text frames, in files too.
#include <gtest/gtest.h>

#include <vector>

#include "HostIDs.h"
#include "IGeometry.h"
#include "IHierarchy.h"
#include "IInlineData.h"
#include "IItemStrand.h"
#include "ILayoutUtils.h"
#include "IStoryList.h"
#include "ITextModel.h"
#include "ITransform.h"
#include "UtilsBoss.h"
#include "format/DocumentReader.h"
#include "format/DocumentWriter.h"
#include "unit/host/document/OpenTestDocument.h"

namespace pagehost {
namespace {

using testing::OpenTestDocuments;

// Story 0 holds three anchors, given out of order; story 1 is shown by the
// inline text frame; story 0 runs in a frame on the second page.
DocumentBuilder Anchored() {
    DocumentBuilder builder;
    builder.Story(u8"\uFFFCab\uFFFC cd \uFFFC")
        .Story("Inside")
        .InlineImage(0, 3, {0, -10, 10, 0}, {"/p/b.png"})  // #1 holding #2
        .InlineTextFrame(0, 0, {0, -30, 80, 0}, 1)         // #3 holding #4
        .InlineImage(0, 8, {0, -10, 10, 0})                // #5 holding #6
        .Spread(2)
        .OnPage(1)
        .TextFrame({100, 100, 400, 400}, 0);
    return builder;
}

UID InlineOf(OpenDocument& doc, ItemId item) {
    return doc.Nodes().Find(doc.Nodes().items.at(item))->parent;
}

K2Vector<OwnedItemData> Owned(OpenDocument& doc, int story, TextIndex start, int32 length) {
    auto model = OpenTestDocuments::Query<ITextModel>(doc, doc.Nodes().stories[story]);
    InterfacePtr<IItemStrand> strand(
        static_cast<IItemStrand*>(model->QueryStrand(kOwnedItemStrandBoss, IID_IITEMSTRAND)));
    K2Vector<OwnedItemData> items;
    if (strand)
        strand->CollectOwnedItems(start, length, &items);
    return items;
}

TEST(InlineBosses, ListsStoriesAndTheirOwnedItemsByAnchor) {
    OpenTestDocuments docs;
    OpenDocument& doc = docs.Open(Anchored());
    InterfacePtr<IStoryList> stories(OpenTestDocuments::DocumentOf(doc), UseDefaultIID());
    ASSERT_TRUE(stories);
    ASSERT_EQ(stories->GetAllTextModelCount(), 2);
    EXPECT_EQ(stories->GetNthTextModelUID(1), UIDRef(&doc.DB(), doc.Nodes().stories[1]));
    EXPECT_EQ(stories->GetNthTextModelUID(2), UIDRef::gNull);

    const struct {
        TextIndex start;
        int32 length;
        std::vector<ItemId> items;  // by the item each inline frame holds
    } cases[] = {
        {0, 10, {4, 2, 6}}, {1, 3, {2}}, {0, 3, {4}}, {0, 4, {4, 2}},
        {4, 4, {}},         {0, 0, {}},  {8, 1, {6}},
    };
    for (const auto& c : cases) {
        const K2Vector<OwnedItemData> owned = Owned(doc, 0, c.start, c.length);
        std::vector<ItemId> items;
        for (const OwnedItemData& entry : owned) {
            EXPECT_EQ(entry.fClassID, kInlineBoss);
            InterfacePtr<IInlineData> data(&doc.DB(), entry.fUID, UseDefaultIID());
            ASSERT_TRUE(data);
            EXPECT_EQ(data->GetAnchorPosition(), entry.fAt);
            EXPECT_EQ(data->GetStoryUID(), doc.Nodes().stories[0]);
            InterfacePtr<IHierarchy> hierarchy(data, UseDefaultIID());
            InterfacePtr<IHierarchy> child(hierarchy->QueryChild(0));
            for (const auto& [id, uid] : doc.Nodes().items) {
                if (uid == ::GetUID(child))
                    items.push_back(id);
            }
        }
        EXPECT_EQ(items, c.items) << c.start << "+" << c.length;
    }
    EXPECT_TRUE(Owned(doc, 1, 0, 100).empty());
    // The story has no other strand.
    auto model = OpenTestDocuments::Query<ITextModel>(doc, doc.Nodes().stories[0]);
    EXPECT_EQ(model->QueryStrand(kOwnedItemStrandBoss, IID_ITEXTMODEL), nullptr);
    EXPECT_EQ(model->QueryStrand(ClassID(0x209), IID_IITEMSTRAND), nullptr);
}

TEST(InlineBosses, AnInlineObjectStandsAtItsAnchorsLineOnThatFramesPage) {
    OpenTestDocuments docs;
    OpenDocument& doc = docs.Open(Anchored());
    InterfacePtr<ILayoutUtils> layout(
        static_cast<ILayoutUtils*>(UtilsBoss::QueryUtils(IID_ILAYOUTUTILS)));
    const UID secondPage = doc.Nodes().pageList[1];
    // Every inline item belongs to the page of the frame that shows its
    // anchor.
    for (ItemId item : {2, 4, 6}) {
        auto node = OpenTestDocuments::Query<IHierarchy>(doc, doc.Nodes().items.at(item));
        EXPECT_EQ(layout->GetOwnerPageUID(node, 0), secondPage) << item;
        // And so do the parts of the frame it is.
        InterfacePtr<IHierarchy> part(node->QueryChild(0));
        EXPECT_EQ(layout->GetOwnerPageUID(part, 0), secondPage) << item;
    }
    // The image at anchor 3 stands on the first baseline of the frame, at the
    // line's start: the frame is at (712, 100) on the pasteboard.
    auto image = OpenTestDocuments::Query<IGeometry>(doc, doc.Nodes().items.at(2));
    const PMRect box = image->GetBoundingBox(InnerToPasteboardMatrix(image));
    EXPECT_EQ(box.Left(), 712);
    EXPECT_NEAR(box.Bottom(), 100 + 11.1387, 0.001);
    EXPECT_NEAR(box.Top(), box.Bottom() - 10, 1e-9);
    // The inline boss itself has no geometry.
    EXPECT_FALSE(OpenTestDocuments::Query<IGeometry>(doc, InlineOf(doc, 2)));
}

TEST(InlineBosses, NoFrameOnASpreadShowsTheAnchorNoPage) {
    DocumentBuilder builder;
    builder.Story(u8"x \uFFFC")
        .InlineImage(0, 2, {0, -10, 10, 0})
        .Story(u8"\uFFFC")
        .InlineImage(1, 0, {0, -10, 10, 0})
        .Spread()
        .TextFrame({0, 0, 100, 100}, 0)
        .Span(1);  // shows "x" only
    OpenTestDocuments docs;
    OpenDocument& doc = docs.Open(builder);
    InterfacePtr<ILayoutUtils> layout(
        static_cast<ILayoutUtils*>(UtilsBoss::QueryUtils(IID_ILAYOUTUTILS)));
    for (ItemId item : {2, 4}) {  // anchor not shown; story without frames
        auto node = OpenTestDocuments::Query<IHierarchy>(doc, doc.Nodes().items.at(item));
        EXPECT_EQ(layout->GetOwnerPageUID(node, 0), kInvalidUID) << item;
        // The inline frame adds no place to its item's own matrix.
        EXPECT_EQ(InnerToPasteboardMatrix(node), InnerToParentMatrix(node)) << item;
    }
}

TEST(InlineBosses, InlineTextFramesGoThroughTheFileUnchanged) {
    const Document model = Anchored().Build();
    const std::string text = FormatDocument(model);
    const Document back = ParseDocument(text);
    EXPECT_EQ(back.stories[0].inlines[1].item.type, ItemType::TextFrame);
    EXPECT_TRUE(back == model);
    EXPECT_EQ(FormatDocument(back), text);
    // The inline text frame is its story's frame: it shows the story.
    OpenTestDocuments docs;
    OpenDocument& doc = docs.Open(back);
    auto container = OpenTestDocuments::Query<IHierarchy>(
        doc, doc.Nodes().Find(doc.Nodes().items.at(4))->children.front());
    EXPECT_EQ(::GetClass(container), kMultiColumnItemBoss);
}

}  // namespace
}  // namespace pagehost
