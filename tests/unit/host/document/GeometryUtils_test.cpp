// The geometry utility: pasteboard bounds of spreads, pages and items from
// their UIDRef alone.
#include <gtest/gtest.h>

#include "IGeometryUtils.h"
#include "UtilsBoss.h"
#include "unit/host/document/OpenTestDocument.h"

namespace pagehost {
namespace {

using testing::OpenTestDocuments;

// Bounds come from the UIDRef alone, for spreads, frames, the document and the null reference.
TEST(GeometryUtils, GivesPasteboardBoundsUnderAMatrix) {
    OpenTestDocuments docs;
    DocumentBuilder builder;
    // The first spread has two 612 by 792 pages, and its frame sits on the second page at (36, 36)
    // to (136, 86). The second spread has one 595.276 by 841.89 page.
    builder.Story("x").Spread(2, 612, 792).OnPage(1).TextFrame({36, 36, 136, 86}, 0);
    const ItemId frameId = builder.LastId();
    builder.Spread(1, 595.276, 841.89);
    OpenDocument& doc = docs.Open(builder);
    InterfacePtr<IGeometryUtils> utils(
        static_cast<IGeometryUtils*>(UtilsBoss::QueryUtils(IID_IGEOMETRYUTILS)));
    ASSERT_TRUE(utils);

    const UID spread0 = doc.Nodes().spreads[0];
    const UID spread1 = doc.Nodes().spreads[1];
    const PMRect first = utils->GetPasteboardBounds(UIDRef(&doc.DB(), spread0));
    // Two pages of 612 side by side give 2 × 612 = 1224.
    EXPECT_DOUBLE_EQ(first.Width(), 1224) << "two pages side by side";
    EXPECT_DOUBLE_EQ(first.Height(), 792);
    const PMRect second = utils->GetPasteboardBounds(UIDRef(&doc.DB(), spread1));
    EXPECT_DOUBLE_EQ(second.Width(), 595.276);
    EXPECT_DOUBLE_EQ(second.Height(), 841.89);
    EXPECT_GE(second.Top(), first.Bottom()) << "spreads stand one below the other";

    // Every selector gives the same box here; a matrix moves it.
    for (auto selector : {IGeometryUtils::kStrokeBounds, IGeometryUtils::kPathBounds,
                          IGeometryUtils::kVisibleBounds}) {
        // For a spread with no strokes, each selector gives the unselected box.
        EXPECT_EQ(utils->GetPasteboardBounds(UIDRef(&doc.DB(), spread0), PMMatrix(), selector),
                  first);
    }
    // The matrix (1, 0, 0, 1, 10, -5) only translates, by +10 on x and -5 on y. Left and right
    // move by 10, and top and bottom by -5.
    const PMRect moved =
        utils->GetPasteboardBounds(UIDRef(&doc.DB(), spread0), PMMatrix(1, 0, 0, 1, 10, -5));
    EXPECT_EQ(moved,
              PMRect(first.Left() + 10, first.Top() - 5, first.Right() + 10, first.Bottom() - 5));

    const UID frame = doc.Nodes().items.at(frameId);
    const PMRect box = utils->GetPasteboardBounds(UIDRef(&doc.DB(), frame));
    // The frame's width is 136 − 36 = 100.
    EXPECT_DOUBLE_EQ(box.Width(), 100);
    // The frame's page begins 612 to the right of the spread's left edge, and the frame sits 36
    // into that page, so 612 + 36 = 648.
    EXPECT_DOUBLE_EQ(box.Left() - first.Left(), 612 + 36) << "the frame is on the second page";

    // The null reference gets the empty rectangle.
    EXPECT_EQ(utils->GetPasteboardBounds(UIDRef::gNull), PMRect());
    EXPECT_EQ(utils->GetPasteboardBounds(UIDRef(&doc.DB(), doc.Nodes().documentUID)), PMRect())
        << "the document has no place in the layout";
}

}  // namespace
}  // namespace pagehost
