/*
 * Checks the geometry the document model builds from a DocumentBuilder: pages sit side by side in
 * a spread, and spreads stack down the pasteboard with kSpreadGap between them. Items, groups,
 * guides and master spreads get inner bounds and matrices. Each expectation either reads a stored
 * matrix or maps inner bounds through onPasteboard, so the tests pin both what is stored and where
 * it lands on the pasteboard.
 */
#include "format/DocumentModel.h"

#include <gtest/gtest.h>

#include "testing/DocumentBuilder.h"

namespace pagehost {
namespace {

// The box of an item in pasteboard coordinates, as the layout walk will
// compute it: inner bounds through the item's matrix, then the spread's.
Rect onPasteboard(const Spread& spread, const PageItem& item, const Matrix& parent = Matrix{}) {
    // parent defaults to identity for top-level items; a group's child passes the group's
    // innerToParent here, since its own matrix is in the group's coordinates.
    return BoundsUnder(item.innerBounds,
                       Then(Then(item.innerToParent, parent), spread.innerToPasteboard));
}

TEST(DocumentModel, PagesStandSideBySideAndSpreadsOneBelowTheOther) {
    const Document doc =
        DocumentBuilder().Spread(1).Spread(2, 600, 800).Page(300, 900).Spread(1).Build();

    EXPECT_EQ(doc.spreads[0].innerToPasteboard, Matrix::Translation(0, 0));
    // A default page is 612 by 792, so the second spread starts 792 plus the gap down.
    EXPECT_EQ(doc.spreads[1].innerToPasteboard, Matrix::Translation(0, 792 + kSpreadGap));
    // The tallest page sets the spread's height.
    EXPECT_EQ(doc.spreads[1].innerBounds, (Rect{0, 0, 1500, 900}));
    EXPECT_EQ(doc.spreads[2].innerToPasteboard,
              Matrix::Translation(0, 792 + kSpreadGap + 900 + kSpreadGap));

    const Spread& spread = doc.spreads[1];
    EXPECT_EQ(spread.pages[0].innerBounds, (Rect{0, 0, 600, 800}));
    EXPECT_EQ(spread.pages[1].innerToParent, Matrix::Translation(600, 0));
    EXPECT_EQ(spread.pages[2].innerToParent, Matrix::Translation(1200, 0));
    // The third page, 300 by 900, begins at 600 + 600 = 1200; its top, 828, is 792 plus
    // kSpreadGap, which makes the gap 36.
    EXPECT_EQ(BoundsUnder(spread.pages[2].innerBounds,
                          Then(spread.pages[2].innerToParent, spread.innerToPasteboard)),
              (Rect{1200, 828, 1500, 1728}));
    // One page, three pages and one page make five in all.
    EXPECT_EQ(doc.PageList().size(), 5u);
}

TEST(DocumentModel, ItemsArePlacedFromTheirPageOrThePasteboard) {
    const double spreadTop = 792 + kSpreadGap;
    const Document doc = DocumentBuilder()
                             .Spread(1)
                             .Spread(2)
                             .OnPage(1)
                             .ImageFrame({10, 20, 110, 70})
                             .OnPasteboard()
                             .ImageFrame({-200, spreadTop + 10, -100, spreadTop + 60})
                             .OnPage(0)
                             .ImageFrame({0, 0, 100, 50})
                             .Rotated(90)
                             .Build();
    const Spread& spread = doc.spreads[1];

    const PageItem& onPage = spread.items[0];
    // The frame {10, 20, 110, 70} is 100 by 50, stored as bounds centred on the origin, with the
    // matrix carrying the centre: page 1 starts at x 612, and the centre sits at (60, 45) on the
    // page.
    EXPECT_EQ(onPage.innerBounds, (Rect{-50, -25, 50, 25}));
    EXPECT_EQ(onPage.innerToParent, Matrix::Translation(612 + 60, 45));
    EXPECT_EQ(onPasteboard(spread, onPage), (Rect{622, spreadTop + 20, 722, spreadTop + 70}));

    // Pasteboard coordinates go in and come out unchanged.
    const PageItem& off = spread.items[1];
    EXPECT_EQ(onPasteboard(spread, off), (Rect{-200, spreadTop + 10, -100, spreadTop + 60}));

    // A quarter turn about the centre swaps width and height.
    const PageItem& turned = spread.items[2];
    EXPECT_EQ(turned.innerBounds, (Rect{-50, -25, 50, 25}));
    // The frame {0, 0, 100, 50} has its centre at (50, 25); turned a quarter about it, it is 50
    // wide and 100 tall, so x runs from 25 to 75 and y from 25 above the spread's top to 75 below
    // it.
    EXPECT_EQ(onPasteboard(spread, turned), (Rect{25, spreadTop - 25, 75, spreadTop + 75}));
}

TEST(DocumentModel, AGroupHoldsTheBoxesOfItsChildren) {
    const Document doc = DocumentBuilder()
                             .Story("x")
                             .Spread(2)
                             .OnPage(1)
                             .BeginGroup()
                             .ImageFrame({10, 10, 50, 50})
                             .BeginGroup()
                             .TextFrame({100, 200, 300, 220}, 0)
                             .EndGroup()
                             .EndGroup()
                             .Build();
    const PageItem& group = doc.spreads[0].items[0];
    // The group's box is the union of its children's, {10, 10, 50, 50} and {100, 200, 300, 220},
    // and its matrix only moves it to page 1 at x 612.
    EXPECT_EQ(group.innerBounds, (Rect{10, 10, 300, 220}));
    EXPECT_EQ(group.bounds, group.innerBounds);
    EXPECT_EQ(group.innerToParent, Matrix::Translation(612, 0));
    // Children are placed in the group's coordinates, which are the page's.
    const PageItem& inner = group.children[1].children[0];
    EXPECT_EQ(BoundsUnder(inner.innerBounds, inner.innerToParent), (Rect{100, 200, 300, 220}));
    // Through the group's matrix the frame moves right by 612: 100 + 612 = 712.
    EXPECT_EQ(onPasteboard(doc.spreads[0], inner, group.innerToParent), (Rect{712, 200, 912, 220}));
}

TEST(DocumentModel, GuidesRunAcrossTheirPageOrSpread) {
    const Document doc = DocumentBuilder()
                             .Spread(1)
                             .Spread(2)
                             .OnPage(1)
                             .Guide(GuideOrientation::Horizontal, 100)
                             .OnPasteboard()
                             .Guide(GuideOrientation::Vertical, 700)
                             .Build();
    const Spread& spread = doc.spreads[1];
    const double top = 792 + kSpreadGap;
    // The horizontal guide on page 1 spans that page's width, 612 to 1224, with no height; the
    // pasteboard guide at x 700 spans the full spread height of 792.
    EXPECT_EQ(onPasteboard(spread, spread.items[0]), (Rect{612, top + 100, 1224, top + 100}));
    EXPECT_EQ(onPasteboard(spread, spread.items[1]), (Rect{700, top, 700, top + 792}));
}

TEST(DocumentModel, MasterSpreadsHaveAPasteboardOfTheirOwn) {
    const Document doc = DocumentBuilder()
                             .Spread(1)
                             .Spread(1)
                             .MasterSpread("A-Master", 2)
                             .ImageFrame({0, 0, 10, 10})
                             .Build();
    EXPECT_EQ(doc.masterSpreads[0].innerToPasteboard, Matrix::Translation(0, 0));
    // The master spread's two default pages make it 1224 wide, and it sits at the origin though
    // two spreads come before it; its pages stay out of PageList.
    EXPECT_EQ(doc.masterSpreads[0].innerBounds, (Rect{0, 0, 1224, 792}));
    EXPECT_EQ(doc.PageList().size(), 2u);
}

}  // namespace
}  // namespace pagehost
