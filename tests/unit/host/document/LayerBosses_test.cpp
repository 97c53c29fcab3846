// The layers of an open document as plug-ins reach them: the layer list, each
// spread's layer of pages and its content and guide sides, the layer that
// holds a node; and what the object model answers every boss (the base
// interface, the transform under its published number, a query recorder,
// an interface hidden from one boss).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HostIDs.h"
#include "IDocumentLayer.h"
#include "IHierarchy.h"
#include "ILayerList.h"
#include "ISpread.h"
#include "ISpreadLayer.h"
#include "ITransform.h"
#include "testing/FaultSwitch.h"
#include "testing/QueryRecorder.h"
#include "unit/host/document/OpenTestDocument.h"

namespace pagehost {
namespace {

using testing::OpenTestDocuments;
using testing::QueryRecorder;
using testing::ScopedFault;

// Two layers; a master spread and a spread, each with an item on layer 1.
DocumentBuilder TwoLayers() {
    // The default first layer, "Layer 1", is joined by "Notes", added hidden. Each spread puts an
    // image frame on layer 1, and only the ordinary two-page spread adds a vertical guide at 20 on
    // layer 0.
    DocumentBuilder builder;
    builder.Layer("Notes", false)
        .MasterSpread("A-Master")
        .OnLayer(1)
        .ImageFrame({0, 0, 10, 10})
        .Spread(2)
        .OnLayer(1)
        .ImageFrame({0, 0, 10, 10})
        .OnLayer(0)
        .Guide(GuideOrientation::Vertical, 20);
    return builder;
}

// Answers "(none)" for a null layer, so a failed query shows in the message rather than crashing.
std::string Name(const InterfacePtr<ISpreadLayer>& layer) {
    return layer ? layer->GetName().GetPlatformString() : "(none)";
}

TEST(LayerBosses, ListsTheDocumentLayersInOrder) {
    OpenTestDocuments docs;
    OpenDocument& doc = docs.Open(TwoLayers());
    InterfacePtr<ILayerList> list(OpenTestDocuments::DocumentOf(doc), UseDefaultIID());
    ASSERT_TRUE(list);
    ASSERT_EQ(list->GetCount(), 2);
    const struct {
        const char* name;
        bool16 visible;
    } expected[] = {{"Layer 1", kTrue}, {"Notes", kFalse}};
    for (int32 i = 0; i < 2; ++i) {
        InterfacePtr<IDocumentLayer> layer(list->QueryLayer(i));
        ASSERT_TRUE(layer);
        EXPECT_EQ(layer->GetName(), PMString(expected[i].name));
        EXPECT_EQ(layer->IsVisible(), expected[i].visible);
        // GetLayerIndex turns a layer's UID back into the index it was queried at.
        EXPECT_EQ(list->GetLayerIndex(::GetUID(layer)), i);
        EXPECT_EQ(::GetClass(layer), kDocumentLayerBoss);
    }
    // Indices past either end answer null.
    EXPECT_EQ(list->QueryLayer(2), nullptr);
    EXPECT_EQ(list->QueryLayer(-1), nullptr);
    // A UID that is not a layer, here a spread, answers -1.
    EXPECT_EQ(list->GetLayerIndex(doc.Nodes().spreads[0]), -1);
}

TEST(LayerBosses, SpreadsAnswerTheirPagesAndBothSidesOfEachLayer) {
    OpenTestDocuments docs;
    OpenDocument& doc = docs.Open(TwoLayers());
    InterfacePtr<ILayerList> list(OpenTestDocuments::DocumentOf(doc), UseDefaultIID());
    // The same checks run on the ordinary spread and on the master spread.
    for (UID spreadUID : {doc.Nodes().spreads[0], doc.Nodes().masterSpreads[0]}) {
        auto spread = OpenTestDocuments::Query<ISpread>(doc, spreadUID);
        ASSERT_TRUE(spread);
        const bool master = spreadUID == doc.Nodes().masterSpreads[0];
        // The master holds one page and the ordinary spread two.
        EXPECT_EQ(spread->GetNumPages(), master ? 1 : 2);
        InterfacePtr<IHierarchy> pages(spread->QueryPagesLayer());
        ASSERT_TRUE(pages);
        EXPECT_EQ(pages->GetChildCount(), spread->GetNumPages());
        EXPECT_EQ(::GetClass(pages), kSpreadLayerBoss);
        // A page is held by the layer of pages, which holds itself.
        InterfacePtr<IHierarchy> page(pages->QueryChild(0));
        EXPECT_EQ(page->GetLayerUID(), ::GetUID(pages));
        EXPECT_EQ(pages->GetLayerUID(), ::GetUID(pages));
        // The layer of pages carries the name "Pages".
        EXPECT_EQ(Name(InterfacePtr<ISpreadLayer>(pages, UseDefaultIID())), "Pages");

        for (int32 l = 0; l < 2; ++l) {
            InterfacePtr<IDocumentLayer> layer(list->QueryLayer(l));
            for (bool16 guides : {kFalse, kTrue}) {
                // Each document layer has two sides on every spread, content (kFalse) and guides
                // (kTrue). Each side names its document layer and has the spread as its parent.
                InterfacePtr<ISpreadLayer> side(spread->QueryLayer(layer, guides));
                ASSERT_TRUE(side);
                EXPECT_EQ(side->GetName(), layer->GetName());
                EXPECT_EQ(side->IsGuideLayer(), guides);
                InterfacePtr<IDocumentLayer> back(side->QueryDocLayer());
                EXPECT_EQ(back.get(), layer.get());
                InterfacePtr<IHierarchy> hierarchy(side, UseDefaultIID());
                EXPECT_EQ(hierarchy->GetParentUID(), spreadUID);
                // What the side holds says it is held there.
                const int32 expected = (l == 1 && !guides) || (!master && l == 0 && guides) ? 1 : 0;
                // Layer 1's content side holds the image on both spreads. Layer 0's guide side
                // holds the guide only on the ordinary spread. For example, master with l = 0 and
                // guides gives 0, while ordinary with l = 0 and guides gives 1.
                ASSERT_EQ(hierarchy->GetChildCount(), expected) << l << guides;
                if (expected) {
                    InterfacePtr<IHierarchy> item(hierarchy->QueryChild(0));
                    EXPECT_EQ(item->GetLayerUID(), ::GetUID(side));
                }
            }
        }
        // A null layer has no side, and the layer of pages answers no IDocumentLayer.
        EXPECT_EQ(spread->QueryLayer(nullptr, kFalse), nullptr);
        EXPECT_EQ(InterfacePtr<IDocumentLayer>(spread->QueryPagesLayer(), UseDefaultIID()),
                  nullptr);
    }
    // Nodes outside a spread's layers are held by none.
    auto spread = OpenTestDocuments::Query<IHierarchy>(doc, doc.Nodes().spreads[0]);
    // The spread itself lies outside every layer, so its layer UID is kInvalidUID.
    EXPECT_EQ(spread->GetLayerUID(), kInvalidUID);

    // A layer of another document names no side of this spread.
    OpenDocument& other = docs.Open(TwoLayers().Build(), "other.json");
    // The same builder opened again as "other.json" gives a second document with a layer of the
    // same position and name.
    InterfacePtr<ILayerList> otherList(OpenTestDocuments::DocumentOf(other), UseDefaultIID());
    InterfacePtr<IDocumentLayer> foreign(otherList->QueryLayer(1));
    auto mine = OpenTestDocuments::Query<ISpread>(doc, doc.Nodes().spreads[0]);
    // Matching the same name and position is not enough: the foreign layer still finds no side
    // here.
    EXPECT_EQ(mine->QueryLayer(foreign, kFalse), nullptr);
}

TEST(ObjectModel, EveryBossAnswersTheBaseInterfaceAndTheTransformByItsNumber) {
    OpenTestDocuments docs;
    OpenDocument& doc = docs.Open(TwoLayers());
    const UID page = doc.Nodes().pageList[1];
    // The document, the second layer and the second page each answer IID_IUNKNOWN, and each answer
    // carries its own UID.
    for (UID uid : {doc.Nodes().documentUID, doc.Nodes().layers[1], page}) {
        InterfacePtr<IPMUnknown> base(&doc.DB(), uid, IID_IUNKNOWN);
        ASSERT_TRUE(base) << uid.Get();
        EXPECT_EQ(::GetUID(base), uid);
    }
    // The transform is queried by the number PMIID(0x2C07) rather than by a named constant.
    InterfacePtr<ITransform> transform(&doc.DB(), page, PMIID(0x2C07));
    ASSERT_TRUE(transform);
    // The second page stands 612 to the right of the first, so its matrix only translates by 612
    // on x.
    EXPECT_EQ(transform->GetInnerToPasteboardMatrix(), PMMatrix(1, 0, 0, 1, 612, 0));
}

TEST(ObjectModel, AnInterfaceCanBeHiddenFromOneBossAndQueriesAreRecorded) {
    OpenTestDocuments docs;
    OpenDocument& doc = docs.Open(TwoLayers());
    const UID first = doc.Nodes().pageList[0];
    const UID second = doc.Nodes().pageList[1];
    QueryRecorder recorder;
    {
        // The fault hides 0x2c07 only on the boss whose UID follows the "@". The first page then
        // fails while the second answers, and the fault lifts when the scope ends.
        ScopedFault hidden("missing-interface:0x2c07@" + std::to_string(first.Get()));
        EXPECT_FALSE(OpenTestDocuments::Query<ITransform>(doc, first));
        EXPECT_TRUE(OpenTestDocuments::Query<ITransform>(doc, second));
    }
    {
        // Hiding 0x101 makes the base query on the first page fail.
        ScopedFault hidden("missing-interface:0x101");
        EXPECT_FALSE(InterfacePtr<IPMUnknown>(&doc.DB(), first, IID_IUNKNOWN));
    }
    // Both transform queries are recorded, in order. The base query adds a third event.
    EXPECT_EQ(recorder.AskedFor(IID_ITRANSFORM), (std::vector<UID>{first, second}));
    ASSERT_EQ(recorder.Events().size(), 3u);
    // The hidden query is recorded as unanswered. The second one answered, from a page boss in
    // this document's database.
    EXPECT_FALSE(recorder.Events()[0].answered);
    EXPECT_TRUE(recorder.Events()[1].answered);
    EXPECT_EQ(recorder.Events()[1].cls, kPageBoss);
    EXPECT_EQ(recorder.Events()[1].db, &doc.DB());
    // Clear drops all recorded events.
    recorder.Clear();
    EXPECT_TRUE(recorder.Events().empty());
}

}  // namespace
}  // namespace pagehost
