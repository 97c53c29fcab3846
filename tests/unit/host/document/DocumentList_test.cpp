// The application's document list, the front-document utility and the
// layout helper, over the host's open documents.
#include <gtest/gtest.h>

#include <string>

#include "IDataBase.h"
#include "IDocument.h"
#include "IDocumentList.h"
#include "ILayoutUIUtils.h"
#include "ISession.h"
#include "ISpreadList.h"
#include "InterfacePtr.h"
#include "SDKLayoutHelper.h"
#include "UtilsBoss.h"
#include "core/Diagnostics.h"
#include "unit/host/document/OpenTestDocument.h"

namespace pagehost {
namespace {

// Reaches the document list through the application that the execution context's session answers.
// The list is queried on the application with its default IID.
InterfacePtr<IDocumentList> DocumentList() {
    InterfacePtr<IApplication> app(GetExecutionContextSession()->QueryApplication());
    return InterfacePtr<IDocumentList>(app, UseDefaultIID());
}

// The layout UI utility comes from the utils boss. When that boss gives no utility, this answers
// null rather than dereferencing it, so tests can compare the front document with nullptr.
IDocument* FrontDocument() {
    InterfacePtr<ILayoutUIUtils> utils(
        static_cast<ILayoutUIUtils*>(UtilsBoss::QueryUtils(IID_ILAYOUTUIUTILS)));
    return utils ? utils->GetFrontDocument() : nullptr;
}

// The caller must pass a non-null document, since GetName is called on it directly. The name comes
// back as the platform string, so it compares with plain literals.
std::string NameOf(IDocument* document) {
    PMString name;
    document->GetName(name);
    return name.GetPlatformString();
}

// OpenTestDocuments starts with no open documents, so the counts below are exact. The list's
// indices follow the order of opening, and the document opened last is in front.
TEST(DocumentList, ListsOpenDocumentsInOpeningOrder) {
    testing::OpenTestDocuments docs;
    InterfacePtr<IDocumentList> list = DocumentList();
    ASSERT_TRUE(list);
    // Before any Open the list is empty and there is no front document.
    EXPECT_EQ(list->GetDocCount(), 0);
    EXPECT_EQ(FrontDocument(), nullptr);

    docs.Open(DocumentBuilder().Spread().Build(), "one.json");
    OpenDocument& two = docs.Open(DocumentBuilder().Spread().Build(), "two.json");
    ASSERT_EQ(list->GetDocCount(), 2);
    EXPECT_EQ(NameOf(list->GetNthDoc(0)), "one.json");
    EXPECT_EQ(NameOf(list->GetNthDoc(1)), "two.json");
    // Indices past either end, 2 and -1 here, answer null.
    EXPECT_EQ(list->GetNthDoc(2), nullptr);
    EXPECT_EQ(list->GetNthDoc(-1), nullptr);
    // The front document is the same pointer as the list's last entry, the one opened second.
    EXPECT_EQ(FrontDocument(), list->GetNthDoc(1));

    // Closing "two" (with the flag false) leaves one entry, and the front falls back to the
    // remaining document.
    DocumentService::Of(docs.host()).Close(two, false);
    EXPECT_EQ(list->GetDocCount(), 1);
    EXPECT_EQ(NameOf(FrontDocument()), "one.json");
}

TEST(LayoutHelper, MakesADocumentAndFindsItsSpreadsActiveLayer) {
    testing::OpenTestDocuments docs;
    SDKLayoutHelper helper;
    // A 612 by 792 document with 3 pages at 2 per spread, which must give a non-null reference.
    const UIDRef documentRef = helper.CreateDocument(0, 612, 792, 3, 2, kFalse);
    ASSERT_NE(documentRef, UIDRef::gNull);
    EXPECT_EQ(helper.OpenLayoutWindow(documentRef), kSuccess);
    // Opening a layout window on the null reference fails instead of opening anything.
    EXPECT_EQ(helper.OpenLayoutWindow(UIDRef::gNull), kFailure);
    // The new document is in front under the name "Untitled-1".
    EXPECT_EQ(NameOf(FrontDocument()), "Untitled-1");

    InterfacePtr<ISpreadList> spreads(documentRef, UseDefaultIID());
    ASSERT_EQ(spreads->GetSpreadCount(), 2);  // three pages, two to a spread
    const UIDRef spreadRef(documentRef.GetDataBase(), spreads->GetNthSpreadUID(0));
    // Without the flag the helper answers the spread's content layer; with kTrue it answers the
    // guide layer. Both are spread layer bosses, but they are distinct.
    const UIDRef content = helper.GetActiveSpreadLayerRef(spreadRef);
    const UIDRef guides = helper.GetActiveSpreadLayerRef(spreadRef, kTrue);
    IDataBase* db = documentRef.GetDataBase();
    EXPECT_EQ(db->GetClass(content.GetUID()), kSpreadLayerBoss);
    EXPECT_EQ(db->GetClass(guides.GetUID()), kSpreadLayerBoss);
    EXPECT_NE(content, guides);
    // A document reference is not a spread, so no active layer is found.
    EXPECT_EQ(helper.GetActiveSpreadLayerRef(documentRef), UIDRef::gNull);

    // Frames go on a content layer (not on a guide layer, not on nothing),
    // through commands; a text frame comes with a new empty story.
    UIDRef story(documentRef.GetDataBase(), 1);
    // A rectangle made on the content layer comes back as a spline item.
    const UIDRef rectangle = helper.CreateRectangleFrame(content, PMRect(0, 0, 100, 100));
    EXPECT_EQ(db->GetClass(rectangle.GetUID()), kSplineItemBoss);
    // The story out-parameter starts at UID 1, so a failed call that resets it to gNull at the
    // last check is visible.
    const UIDRef text = helper.CreateTextFrame(content, PMRect(0, 0, 100, 100), 2, kFalse, &story);
    EXPECT_EQ(db->GetClass(text.GetUID()), kSplineItemBoss);
    EXPECT_EQ(db->GetClass(story.GetUID()), kTextStoryBoss);
    EXPECT_EQ(helper.GetTextModelRef(text), story);
    // A frame on the guide layer is refused and answers gNull.
    EXPECT_EQ(helper.CreateRectangleFrame(guides, PMRect(0, 0, 1, 1)), UIDRef::gNull);
    EXPECT_EQ(helper.CreateTextFrame(UIDRef::gNull, PMRect(0, 0, 1, 1), 1, kFalse, &story),
              UIDRef::gNull);
    EXPECT_EQ(story, UIDRef::gNull);

    static const struct {
        PMReal width, height;
        int32 pages, perSpread;
    } refused[] = {{0, 792, 1, 1}, {612, 20000, 1, 1}, {612, 792, 0, 1}, {612, 792, 1, 0}};
    for (const auto& r : refused) {
        // Every refused row must answer gNull, none of them a document.
        EXPECT_EQ(helper.CreateDocument(0, r.width, r.height, r.pages, r.perSpread, kFalse),
                  UIDRef::gNull);
    }
}

TEST(LayoutHelper, GivesTheStoryOfATextFrame) {
    testing::OpenTestDocuments docs;
    OpenDocument& doc = docs.Open(
        DocumentBuilder().Story("first").Story("second").Spread().TextFrame({0, 0, 99, 99}, 1));
    SDKLayoutHelper helper;
    const UIDRef frameRef(&doc.DB(), doc.Nodes().items.at(1));
    EXPECT_EQ(helper.GetTextModelRef(frameRef), UIDRef(&doc.DB(), doc.Nodes().stories[1]));
    EXPECT_EQ(helper.GetTextModelRef(doc.DocumentRef()), UIDRef::gNull);
}

}  // namespace
}  // namespace pagehost
