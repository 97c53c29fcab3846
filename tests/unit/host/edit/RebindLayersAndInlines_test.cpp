// An edit rebinds the document by stable keys: the layer list, the spread
// layers, the inline objects and the story's owned-item strand keep their
// UIDs and answer from the edited model, through references held from
// before the edit; an inline object whose anchor went is deleted.
#include <gtest/gtest.h>

#include <boost/shared_ptr.hpp>
#include <vector>

#include "CmdUtils.h"
#include "HostIDs.h"
#include "ICommand.h"
#include "IDocumentLayer.h"
#include "IInlineData.h"
#include "IItemStrand.h"
#include "ILayerList.h"
#include "ISpread.h"
#include "ISpreadLayer.h"
#include "IStoryList.h"
#include "ITextModel.h"
#include "ITextModelCmds.h"
#include "InterfacePtr.h"
#include "../document/OpenTestDocument.h"

namespace pagehost {
namespace {

using testing::OpenTestDocuments;

struct Held {
    UIDRef layerList;
    std::vector<UID> documentLayers;
    std::vector<UID> spreadLayers;  // content side, guide side, per layer
    std::vector<UID> stories;
};

Held Look(OpenDocument& doc) {
    Held held;
    InterfacePtr<ILayerList> list(OpenTestDocuments::DocumentOf(doc), UseDefaultIID());
    InterfacePtr<ISpread> spread(&doc.DB(), doc.Nodes().spreads.at(0), UseDefaultIID());
    InterfacePtr<IStoryList> stories(OpenTestDocuments::DocumentOf(doc), UseDefaultIID());
    EXPECT_TRUE(list && spread && stories);
    if (!list || !spread || !stories)
        return held;
    held.layerList = ::GetUIDRef(list);
    for (int32 i = 0; i < list->GetCount(); ++i) {
        InterfacePtr<IDocumentLayer> layer(list->QueryLayer(i));
        held.documentLayers.push_back(::GetUID(layer));
        for (bool16 guides : {kFalse, kTrue}) {
            InterfacePtr<ISpreadLayer> side(spread->QueryLayer(layer, guides));
            held.spreadLayers.push_back(side ? ::GetUID(side) : kInvalidUID);
        }
    }
    for (int32 i = 0; i < stories->GetAllTextModelCount(); ++i)
        held.stories.push_back(stories->GetNthTextModelUID(i).GetUID());
    return held;
}

// The inline objects the strand of story 0 lists, with their anchors.
std::vector<std::pair<UID, TextIndex>> Owned(OpenDocument& doc) {
    auto model = OpenTestDocuments::Query<ITextModel>(doc, doc.Nodes().stories.at(0));
    InterfacePtr<IItemStrand> strand(
        static_cast<IItemStrand*>(model->QueryStrand(kOwnedItemStrandBoss, IID_IITEMSTRAND)));
    K2Vector<OwnedItemData> items;
    if (strand)
        strand->CollectOwnedItems(0, model->TotalLength(), &items);
    std::vector<std::pair<UID, TextIndex>> owned;
    for (const OwnedItemData& item : items)
        owned.emplace_back(item.fUID, item.fAt);
    return owned;
}

ErrorCode Process(ICommand* command) {
    InterfacePtr<ICommand> held(command);
    return held ? CmdUtils::ProcessCommand(held) : kFailure;
}

TEST(RebindLayersAndInlines, TextEditsKeepLayersAndMoveInlineObjectsByKey) {
    OpenTestDocuments docs;
    // Story 0 anchors an image at 1 and a text frame (showing story 1) at 4.
    OpenDocument& doc = docs.Open(DocumentBuilder()
                                      .Layer("Art")
                                      .Story(u8"a\uFFFCbc\uFFFCd")
                                      .Story("Inside")
                                      .InlineImage(0, 1, {0, -10, 10, 0})
                                      .InlineTextFrame(0, 4, {0, -30, 80, 0}, 1)
                                      .Spread(1)
                                      .OnLayer(1)
                                      .TextFrame({100, 100, 400, 400}, 0)
                                      .Build());
    const Held before = Look(doc);
    ASSERT_EQ(before.documentLayers.size(), 2u);
    const auto owned = Owned(doc);
    ASSERT_EQ(owned.size(), 2u);
    EXPECT_EQ(owned[0].second, 1);
    EXPECT_EQ(owned[1].second, 4);
    InterfacePtr<IInlineData> image(&doc.DB(), owned[0].first, UseDefaultIID());
    InterfacePtr<IInlineData> text(&doc.DB(), owned[1].first, UseDefaultIID());
    ASSERT_TRUE(image && text);

    const UIDRef story0(&doc.DB(), doc.Nodes().stories.at(0));
    InterfacePtr<ITextModelCmds> cmds(story0, UseDefaultIID());
    ASSERT_TRUE(cmds);
    auto inserted = boost::shared_ptr<WideString>(new WideString(PMString(">>")));
    ASSERT_EQ(Process(cmds->InsertCmd(0, inserted, kFalse)), kSuccess);

    // Same objects, answering from the edited model.
    const Held after = Look(doc);
    EXPECT_EQ(after.layerList, before.layerList);
    EXPECT_EQ(after.documentLayers, before.documentLayers);
    EXPECT_EQ(after.spreadLayers, before.spreadLayers);
    EXPECT_EQ(after.stories, before.stories);
    const std::vector<std::pair<UID, TextIndex>> moved = {{owned[0].first, 3}, {owned[1].first, 6}};
    EXPECT_EQ(Owned(doc), moved);
    EXPECT_EQ(image->GetAnchorPosition(), 3);
    EXPECT_EQ(text->GetAnchorPosition(), 6);
    EXPECT_EQ(text->GetStoryUID(), story0.GetUID());

    // Deleting the image's anchor deletes its inline object; the other stays.
    ASSERT_EQ(Process(cmds->DeleteCmd(3, 1, kFalse)), kSuccess);
    EXPECT_EQ(doc.DB().GetClass(owned[0].first), kInvalidClass);
    EXPECT_EQ(image->GetAnchorPosition(), -1);
    EXPECT_EQ(image->GetStoryUID(), kInvalidUID);
    const std::vector<std::pair<UID, TextIndex>> left = {{owned[1].first, 5}};
    EXPECT_EQ(Owned(doc), left);
    EXPECT_EQ(text->GetAnchorPosition(), 5);
    EXPECT_EQ(Look(doc).spreadLayers, before.spreadLayers);
}

}  // namespace
}  // namespace pagehost
