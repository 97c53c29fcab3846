// The layout interfaces of an open document: its lists, master pages,
// geometry, owner pages and links.
#include <gtest/gtest.h>

#include "HostIDs.h"
#include "IGeometry.h"
#include "IHierarchy.h"
#include "ILayoutUtils.h"
#include "ILink.h"
#include "ILinkManager.h"
#include "ILinkResource.h"
#include "IMasterPage.h"
#include "IMasterSpread.h"
#include "IMasterSpreadList.h"
#include "IPageList.h"
#include "ISpreadList.h"
#include "ITransform.h"
#include "UtilsBoss.h"
#include "unit/host/document/OpenTestDocument.h"

namespace pagehost {
namespace {

using testing::OpenTestDocuments;

// A master spread of two pages, a spread of one page based on it, and a
// spread of two 300 x 400 pages.
DocumentBuilder ThreeSpreads() {
    // The text frame follows MasterSpread and comes before the first Spread call, so it lands on
    // the master spread. Spread 0 keeps the builder's default page size, which the geometry test
    // expects to be 612 x 792. Spread 1 has two 300 x 400 pages and sets no master.
    DocumentBuilder builder;
    builder.Story("Head")
        .MasterSpread("A-Master", 2)
        .TextFrame({36, 18, 576, 36}, 0)
        .Spread(1)
        .Master("A-Master")
        .Spread(2, 300, 400);
    return builder;
}

// Takes a spread's first child as the node that holds its pages, and that node's children as the
// pages in order. The indexes are not range-checked here, so callers pass only spreads and pages
// the builder made.
UID PageUID(OpenDocument& doc, int spread, int page) {
    const DocNode* node = doc.Nodes().Find(doc.Nodes().spreads[spread]);
    const DocNode* pages = doc.Nodes().Find(node->children.front());
    return pages->children[page];
}

// Walks the master spread list the same way as PageUID, so a master page UID can be handed to the
// page list and owner-page checks.
UID MasterPageUID(OpenDocument& doc, int spread, int page) {
    const DocNode* node = doc.Nodes().Find(doc.Nodes().masterSpreads[spread]);
    const DocNode* pages = doc.Nodes().Find(node->children.front());
    return pages->children[page];
}

// Runs the item's bounding box through its inner-to-pasteboard matrix, so the result is in
// pasteboard coordinates. A missing IGeometry records a failure and returns an empty PMRect
// instead of ending the test, so callers can compare the result inside EXPECT_EQ.
PMRect PasteboardBox(OpenDocument& doc, UID uid) {
    auto geometry = OpenTestDocuments::Query<IGeometry>(doc, uid);
    EXPECT_TRUE(geometry);
    return geometry ? geometry->GetBoundingBox(InnerToPasteboardMatrix(geometry)) : PMRect();
}

TEST(LayoutBosses, ListsSpreadsMasterSpreadsAndPagesInOrder) {
    OpenTestDocuments docs;
    OpenDocument& doc = docs.Open(ThreeSpreads());
    auto document = OpenTestDocuments::DocumentOf(doc);

    // Spread indexes start at zero. With two spreads, index 2 is past the end and gives
    // kInvalidUID, and a master spread's UID is not in this list, so its index is -1.
    InterfacePtr<ISpreadList> spreads(document, UseDefaultIID());
    ASSERT_TRUE(spreads);
    ASSERT_EQ(spreads->GetSpreadCount(), 2);
    EXPECT_EQ(spreads->GetNthSpreadUID(1), doc.Nodes().spreads[1]);
    EXPECT_EQ(spreads->GetNthSpreadUID(2), kInvalidUID);
    EXPECT_EQ(spreads->GetSpreadIndex(doc.Nodes().spreads[1]), 1);
    EXPECT_EQ(spreads->GetSpreadIndex(doc.Nodes().masterSpreads[0]), -1);

    InterfacePtr<IMasterSpreadList> masters(document, UseDefaultIID());
    ASSERT_TRUE(masters);
    ASSERT_EQ(masters->GetMasterSpreadCount(), 1);
    auto master = OpenTestDocuments::Query<IMasterSpread>(doc, masters->GetNthMasterSpreadUID(0));
    ASSERT_TRUE(master);
    PMString name;
    master->GetName(name);
    EXPECT_EQ(name, "A-Master");
    // The count of 2 comes from the second argument of MasterSpread in ThreeSpreads.
    EXPECT_EQ(master->GetPageCount(), 2);

    InterfacePtr<IPageList> pages(document, UseDefaultIID());
    ASSERT_TRUE(pages);
    ASSERT_EQ(pages->GetPageCount(), 3);
    // The page list runs across spreads in order: spread 0's single page, then spread 1's two. So
    // the last page has index 2, and its name is its 1-based number, 3.
    const UID inOrder[] = {PageUID(doc, 0, 0), PageUID(doc, 1, 0), PageUID(doc, 1, 1)};
    for (int32 i = 0; i < 3; ++i) {
        EXPECT_EQ(pages->GetNthPageUID(i), inOrder[i]);
        EXPECT_EQ(pages->GetPageIndex(inOrder[i]), i);
    }
    PMString pageName;
    pages->GetPageName(inOrder[2], pageName);
    EXPECT_EQ(pageName, "3");
    // Master pages, other nodes and nothing are not in the list.
    EXPECT_EQ(pages->GetPageIndex(MasterPageUID(doc, 0, 1)), -1);
    EXPECT_EQ(pages->GetPageIndex(doc.Nodes().spreads[0]), -1);
    EXPECT_EQ(pages->GetPageIndex(kInvalidUID), -1);
    EXPECT_EQ(pages->GetNthPageUID(3), kInvalidUID);
    EXPECT_EQ(pages->GetNthPageUID(-1), kInvalidUID);
}

TEST(LayoutBosses, EveryPageHasItsMasterPageInterface) {
    OpenTestDocuments docs;
    OpenDocument& doc = docs.Open(ThreeSpreads());
    // Only spread 0 was based on A-Master, and the result is the master spread's UID, not a master
    // page's. Spread 1's page and a master page both report kInvalidUID, and HasMaster then gives
    // kFalse.
    const struct {
        UID page;
        UID master;
    } cases[] = {
        {PageUID(doc, 0, 0), doc.Nodes().masterSpreads[0]},
        {PageUID(doc, 1, 1), kInvalidUID},
        {MasterPageUID(doc, 0, 0), kInvalidUID},
    };
    for (const auto& c : cases) {
        auto masterPage = OpenTestDocuments::Query<IMasterPage>(doc, c.page);
        ASSERT_TRUE(masterPage);
        EXPECT_EQ(masterPage->GetMasterSpreadUID(), c.master);
        EXPECT_EQ(masterPage->HasMaster(), c.master != kInvalidUID ? kTrue : kFalse);
    }
    // Nodes other than pages lack it.
    EXPECT_FALSE(OpenTestDocuments::Query<IMasterPage>(doc, doc.Nodes().spreads[0]));
}

TEST(LayoutBosses, PagesStandSideBySideAndSpreadsOneBelowTheOther) {
    OpenTestDocuments docs;
    OpenDocument& doc = docs.Open(ThreeSpreads());
    // The first spread is 792 high; the second starts a gap of 36 below.
    EXPECT_EQ(PasteboardBox(doc, PageUID(doc, 0, 0)), PMRect(0, 0, 612, 792));
    // Page 2 of spread 1 starts after page 1's 300-point width, so x runs from 300 to 600.
    // Vertically it starts at 828 and ends at 828 + 400 = 1228.
    EXPECT_EQ(PasteboardBox(doc, PageUID(doc, 1, 1)), PMRect(300, 828, 600, 1228));
    // The spread's box is the union of its two pages: x from 0 to 600.
    EXPECT_EQ(PasteboardBox(doc, doc.Nodes().spreads[1]), PMRect(0, 828, 600, 1228));
    auto page = OpenTestDocuments::Query<IGeometry>(doc, PageUID(doc, 1, 1));
    // With the identity matrix the box stays in the page's own coordinates, whose origin is the
    // page's top-left corner.
    EXPECT_EQ(page->GetBoundingBox(PMMatrix()), PMRect(0, 0, 300, 400));
    EXPECT_EQ(page->GetInnerBounds(), PMRect(0, 0, 300, 400));
    // Layers have no place of their own.
    const UID pagesLayer = doc.Nodes().Find(doc.Nodes().spreads[0])->children.front();
    EXPECT_FALSE(OpenTestDocuments::Query<IGeometry>(doc, pagesLayer));
}

TEST(LayoutBosses, ItemsTurnAndNestOnTheirPage) {
    OpenTestDocuments docs;
    DocumentBuilder builder;
    // OnPage(1) places the following frames on the second page, which begins at x 300. So each
    // frame's x appears shifted by 300 on the pasteboard.
    builder.Story("Two columns")
        .Spread(2, 300, 400)
        .OnPage(1)
        .ImageFrame({0, 0, 100, 50}, {"/p/a.png"})
        .Rotated(90)
        .TextFrame({10, 10, 210, 110}, 0)
        .Columns(2)
        .BeginGroup()
        .ImageFrame({20, 200, 60, 240}, {"/p/b.png"})
        .EndGroup();
    OpenDocument& doc = docs.Open(builder);
    // items is indexed in the order the builder added frames: 1 is the image, 2 the text frame, 3
    // the group and 4 the grouped image.
    const auto& items = doc.Nodes().items;
    const UID image = items.at(1);
    const UID frame = items.at(2);
    const UID grouped = items.at(4);
    const DocNode* frameNode = doc.Nodes().Find(frame);
    // The text frame's first child is the container, and the container's children are the column
    // frames.
    const UID container = frameNode->children.front();
    const DocNode* containerNode = doc.Nodes().Find(container);
    const UID placed = doc.Nodes().Find(image)->children.front();

    // A quarter turn about the centre (350, 25) on the spread.
    EXPECT_EQ(PasteboardBox(doc, image), PMRect(325, -25, 375, 75));
    // The placed item fills its frame, in the frame's own coordinates.
    EXPECT_EQ(PasteboardBox(doc, placed), PMRect(325, -25, 375, 75));
    // The rotated 100 x 50 frame has its centre at (300 + 50, 25). A quarter turn makes it 50 wide
    // and 100 high, which gives x 325 to 375 and y -25 to 75. The inner bounds stay unturned and
    // centred on the origin, running from -50 to 50 by -25 to 25.
    EXPECT_EQ(OpenTestDocuments::Query<IGeometry>(doc, placed)->GetInnerBounds(),
              PMRect(-50, -25, 50, 25));
    // The frame's 10 to 210 plus the page offset of 300 gives 310 to 510.
    EXPECT_EQ(PasteboardBox(doc, container), PMRect(310, 10, 510, 110));
    // Two columns of (200 - 12) / 2 points with the 12-point gutter between.
    EXPECT_EQ(PasteboardBox(doc, containerNode->children[0]), PMRect(310, 10, 404, 110));
    // The second column starts one 12-point gutter after the first column ends: 404 + 12 = 416.
    EXPECT_EQ(PasteboardBox(doc, containerNode->children[1]), PMRect(416, 10, 510, 110));
    // The group holds only this image, so the group and the image share the box 320 to 360.
    EXPECT_EQ(PasteboardBox(doc, grouped), PMRect(320, 200, 360, 240));
    EXPECT_EQ(PasteboardBox(doc, items.at(3)), PMRect(320, 200, 360, 240));

    auto transform = OpenTestDocuments::Query<ITransform>(doc, frame);
    ASSERT_TRUE(transform);
    // The frame is unrotated, so its inner-to-parent matrix is a pure translation to its centre: x
    // = (10 + 210) / 2 + 300 = 410 and y = (10 + 110) / 2 = 60.
    EXPECT_EQ(transform->GetInnerToParentMatrix(), PMMatrix(1, 0, 0, 1, 410, 60));
    // A null geometry yields the identity matrix.
    EXPECT_EQ(InnerToPasteboardMatrix(nullptr), PMMatrix());
}

TEST(LayoutBosses, OwnerPageHoldsTheCentreElseTheLargestOverlap) {
    OpenTestDocuments docs;
    DocumentBuilder builder;
    builder.Story("Owned")
        .MasterSpread("M")
        .ImageFrame({10, 10, 50, 50}, {"/p/m.png"})
        .Spread(2, 300, 400)
        .ImageFrame({10, 10, 100, 100}, {"/p/a.png"})  // 1: on page 1
        .OnPage(1)
        .ImageFrame({10, 10, 100, 100}, {"/p/a.png"})  // 2: on page 2
        .OnPage(0)
        .ImageFrame({250, 10, 400, 100}, {"/p/a.png"})  // 3: centre on page 2
        .ImageFrame({10, -100, 100, 20}, {"/p/a.png"})  // 4: centre above, overlaps page 1
        .ImageFrame({-50, 10, 80, 100}, {"/p/a.png"})   // 5: centre on page 1, partly off
        .OnPasteboard()
        .ImageFrame({-500, -500, -400, -400}, {"/p/a.png"})  // 6: off every page
        .ImageFrame({295, 10, 305, 20}, {"/p/a.png"});       // 7: centre on the shared edge
    OpenDocument& doc = docs.Open(builder);
    // ILayoutUtils is queried from UtilsBoss rather than from the document.
    InterfacePtr<ILayoutUtils> utils(
        static_cast<ILayoutUtils*>(UtilsBoss::QueryUtils(IID_ILAYOUTUTILS)));
    ASSERT_TRUE(utils);
    // On the spread, page 1 covers x 0 to 300 and page 2 covers x 300 to 600.
    const UID page1 = PageUID(doc, 0, 0);
    const UID page2 = PageUID(doc, 0, 1);
    // Item 1 is the master frame, so the builder's comment number n is ItemId n + 1. Item 5 has
    // its centre at (55, -40), above both pages, and overlaps only page 1. Item 8 has its centre
    // at x 300, on the shared edge, and page 1 takes it. Item 7 overlaps no page and has no owner.
    const struct {
        ItemId item;
        UID owner;
    } cases[] = {
        {2, page1}, {3, page2}, {4, page2}, {5, page1}, {6, page1}, {7, kInvalidUID}, {8, page1},
    };
    for (const auto& c : cases) {
        // Asked of the placed item, as of its frame.
        const UID frame = doc.Nodes().items.at(c.item);
        const UID placed = doc.Nodes().Find(frame)->children.front();
        // The frame and its placed child must report the same owner.
        for (UID node : {frame, placed}) {
            auto hierarchy = OpenTestDocuments::Query<IHierarchy>(doc, node);
            EXPECT_EQ(utils->GetOwnerPageUID(hierarchy, 0), c.owner) << "item " << c.item;
        }
    }
    // Master items belong to master pages; a page owns itself; a spread
    // and nothing have no owner.
    const UID masterFrame = doc.Nodes().items.at(1);
    // A frame on a master spread is owned by that spread's master page.
    EXPECT_EQ(utils->GetOwnerPageUID(OpenTestDocuments::Query<IHierarchy>(doc, masterFrame), 0),
              MasterPageUID(doc, 0, 0));
    EXPECT_EQ(utils->GetOwnerPageUID(OpenTestDocuments::Query<IHierarchy>(doc, page2), 0), page2);
    EXPECT_EQ(utils->GetOwnerPageUID(
                  OpenTestDocuments::Query<IHierarchy>(doc, doc.Nodes().spreads[0]), 0),
              kInvalidUID);
    // A null hierarchy gives kInvalidUID.
    EXPECT_EQ(utils->GetOwnerPageUID(nullptr, 0), kInvalidUID);
}

TEST(LayoutBosses, LinksNameTheirFilesInOrder) {
    OpenTestDocuments docs;
    DocumentBuilder builder;
    builder.Spread()
        .ImageFrame({0, 0, 10, 10}, {"/Volumes/Server/pictures/a b.tif", "/local/b.png"})
        .ImageFrame({0, 0, 10, 10});
    OpenDocument& doc = docs.Open(builder);
    // The first frame was given two file paths; the second frame was given none.
    const UID placed = doc.Nodes().Find(doc.Nodes().items.at(1))->children.front();
    const UID unlinked = doc.Nodes().Find(doc.Nodes().items.at(2))->children.front();
    InterfacePtr<ILinkManager> manager(OpenTestDocuments::DocumentOf(doc), UseDefaultIID());
    ASSERT_TRUE(manager);

    // links starts with a stray entry. The count of exactly 2 shows the query replaces the
    // vector's contents rather than appending to them, and the later query for the unlinked item
    // empties it.
    K2Vector<UID> links{UID(99)};
    ASSERT_EQ(manager->QueryLinksByObjectUID(placed, links), 2);
    ASSERT_EQ(links.size(), 2u);
    // The short name is the last path component, with its space kept. The long name is the whole
    // path as given to the builder.
    const char* expected[][2] = {{"a b.tif", "/Volumes/Server/pictures/a b.tif"},
                                 {"b.png", "/local/b.png"}};
    for (std::size_t i = 0; i < 2; ++i) {
        auto link = OpenTestDocuments::Query<ILink>(doc, links[i]);
        ASSERT_TRUE(link);
        EXPECT_EQ(link->GetObject(), placed);
        InterfacePtr<ILinkResource> resource(manager->QueryResourceByUID(link->GetResource()));
        ASSERT_TRUE(resource);
        EXPECT_EQ(PMString(resource->GetShortName(kFalse)), expected[i][0]);
        EXPECT_EQ(PMString(resource->GetLongName(kFalse)), expected[i][1]);
    }
    EXPECT_EQ(manager->QueryLinksByObjectUID(unlinked, links), 0);
    EXPECT_TRUE(links.empty());
    // A placed item's UID is not a resource UID, so no resource is returned.
    EXPECT_FALSE(manager->QueryResourceByUID(placed));
    EXPECT_FALSE(manager->QueryResourceByUID(kInvalidUID));
}

}  // namespace
}  // namespace pagehost
