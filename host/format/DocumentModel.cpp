/*
 * Gives the document model its equality tests, its page list, its layout and the names of its
 * enumerations. Equality compares the computed geometry along with the stored fields.
 * computeGeometry stacks spreads top to bottom on a pasteboard and sets pages side by side within
 * each spread. It gives every item innerBounds and innerToParent. Master spreads get a pasteboard
 * of their own, and inline frames are laid out with no parent transform.
 */
#include "format/DocumentModel.h"

#include <algorithm>
#include <tuple>

namespace pagehost {

bool DocumentLayer::operator==(const DocumentLayer& o) const {
    return name == o.name && visible == o.visible;
}

bool TextFrameData::operator==(const TextFrameData& o) const {
    return std::tie(story, thread, span, columns, outOfDate, insets, gutter) ==
           std::tie(o.story, o.thread, o.span, o.columns, o.outOfDate, o.insets, o.gutter);
}

bool ImageFrameData::operator==(const ImageFrameData& o) const {
    return kind == o.kind && links == o.links;
}

bool GuideData::operator==(const GuideData& o) const {
    return orientation == o.orientation && position == o.position;
}

bool PageItem::operator==(const PageItem& o) const {
    // Computed innerBounds and innerToParent are compared too, so two items that differ only in
    // laid-out geometry are unequal.
    return std::tie(id, type, layer, page, bounds, rotation, wrap, text, image, guide, children,
                    innerBounds, innerToParent) ==
           std::tie(o.id, o.type, o.layer, o.page, o.bounds, o.rotation, o.wrap, o.text, o.image,
                    o.guide, o.children, o.innerBounds, o.innerToParent);
}

bool InlineFrame::operator==(const InlineFrame& o) const {
    return id == o.id && anchor == o.anchor && item == o.item;
}

bool Story::operator==(const Story& o) const {
    return text == o.text && pointSize == o.pointSize && inlines == o.inlines;
}

bool Page::operator==(const Page& o) const {
    return std::tie(width, height, master, innerBounds, innerToParent) ==
           std::tie(o.width, o.height, o.master, o.innerBounds, o.innerToParent);
}

bool Spread::operator==(const Spread& o) const {
    return std::tie(pages, items, innerBounds, innerToPasteboard) ==
           std::tie(o.pages, o.items, o.innerBounds, o.innerToPasteboard);
}

bool MasterSpread::operator==(const MasterSpread& o) const {
    // A master spread equals another when the names match and the spread parts compare equal.
    return name == o.name && Spread::operator==(o);
}

bool Document::operator==(const Document& o) const {
    return std::tie(layers, stories, masterSpreads, spreads, xmp) ==
           std::tie(o.layers, o.stories, o.masterSpreads, o.spreads, o.xmp);
}

std::vector<PageRef> Document::pageList() const {
    std::vector<PageRef> list;
    // Pages are listed spread by spread: spreads of 2 and 1 pages give (0,0), (0,1), (1,0).
    for (int s = 0; s < static_cast<int>(spreads.size()); ++s) {
        for (int p = 0; p < static_cast<int>(spreads[s].pages.size()); ++p) {
            list.push_back(PageRef{s, p});
        }
    }
    return list;
}

namespace {

// Places a frame or image: its inner coordinates are centred on the frame,
// turned about that centre, then carried into the parent.
void layOutFrame(PageItem& item, const Matrix& frameToParent) {
    const double w = item.bounds.width();
    const double h = item.bounds.height();
    // For a frame 100 wide and 50 high at left 10 and top 20, the inner bounds are {-50, -25, 50,
    // 25} and the translation goes to its centre (60, 45).
    item.innerBounds = Rect{-w / 2, -h / 2, w / 2, h / 2};
    const Matrix placed = then(Matrix::rotation(item.rotation),
                               Matrix::translation(item.bounds.centreX(), item.bounds.centreY()));
    item.innerToParent = then(placed, frameToParent);
}

// A group's own coordinates are those of the frame its children are given
// in, so the children need no further matrix.
void layOutItem(PageItem& item, const Matrix& frameToParent, const Rect& guideExtent) {
    switch (item.type) {
        case ItemType::TextFrame:
        case ItemType::ImageFrame:
        case ItemType::Rectangle:
            layOutFrame(item, frameToParent);
            break;
        case ItemType::Group: {
            bool first = true;
            Rect box;
            for (PageItem& child : item.children) {
                // Children are laid out with the identity because the group's coordinates are its
                // parent frame's; the group box is the union of every child's box under its own
                // matrix.
                layOutItem(child, Matrix{}, guideExtent);
                const Rect childBox = boundsUnder(child.innerBounds, child.innerToParent);
                box = first ? childBox : unite(box, childBox);
                first = false;
            }
            item.bounds = box;
            item.innerBounds = box;
            item.innerToParent = frameToParent;
            break;
        }
        case ItemType::Guide: {
            const double at = item.guide.position;
            // A guide is a line across the extent: a horizontal guide at 72 on a page 612 wide
            // gets {0, 72, 612, 72}.
            item.bounds = item.guide.orientation == GuideOrientation::Horizontal
                              ? Rect{guideExtent.left, at, guideExtent.right, at}
                              : Rect{at, guideExtent.top, at, guideExtent.bottom};
            item.innerBounds = item.bounds;
            item.innerToParent = frameToParent;
            break;
        }
    }
}

void layOutSpread(Spread& spread, double top) {
    double x = 0;
    double height = 0;
    for (Page& page : spread.pages) {
        page.innerBounds = Rect{0, 0, page.width, page.height};
        // Pages go left to right: two pages 612 wide sit at x 0 and 612, making the spread 1224
        // wide and as high as its tallest page.
        page.innerToParent = Matrix::translation(x, 0);
        x += page.width;
        height = std::max(height, page.height);
    }
    spread.innerBounds = Rect{0, 0, x, height};
    spread.innerToPasteboard = Matrix::translation(0, top);

    const Rect pasteboardExtent{0, top, x, top + height};
    for (PageItem& item : spread.items) {
        // An item on no valid page stands on the pasteboard: the translation by -top takes its
        // pasteboard coordinates into the spread's, so with top 800 a y of 810 becomes 10.
        const bool onPage = item.page >= 0 && item.page < static_cast<int>(spread.pages.size());
        if (onPage) {
            const Page& page = spread.pages[item.page];
            layOutItem(item, page.innerToParent, page.innerBounds);
        } else {
            layOutItem(item, Matrix::translation(0, -top), pasteboardExtent);
        }
    }
}

template <typename SpreadList>
void layOutPasteboard(SpreadList& spreads) {
    double top = 0;
    for (Spread& spread : spreads) {
        layOutSpread(spread, top);
        // Each spread starts kSpreadGap below the bottom of the one before it.
        top += spread.innerBounds.height() + kSpreadGap;
    }
}

}  // namespace

void computeGeometry(Document& document) {
    layOutPasteboard(document.spreads);
    // Master spreads are stacked on their own pasteboard, which starts again from top 0.
    layOutPasteboard(document.masterSpreads);
    for (Story& story : document.stories) {
        for (InlineFrame& frame : story.inlines) {
            // Inline frames get the identity and an empty extent, which is enough since a guide
            // cannot be inline.
            layOutItem(frame.item, Matrix{}, Rect{});
        }
    }
}

const char* itemTypeName(ItemType type) {
    switch (type) {
        case ItemType::TextFrame:
            return "text";
        case ItemType::ImageFrame:
            return "image";
        case ItemType::Group:
            return "group";
        case ItemType::Guide:
            return "guide";
        case ItemType::Rectangle:
            return "rectangle";
    }
    // A value outside the enumerators gets an empty name.
    return "";
}

const char* wrapModeName(int mode) {
    static const char* const names[] = {"none",          "boundingBox", "autoContour",
                                        "manualContour", "band",        "nextFrame"};
    // Modes outside 0 to kMaxWrapMode get an empty name rather than reading past the table.
    return mode >= 0 && mode <= kMaxWrapMode ? names[mode] : "";
}

const char* imageKindName(ImageKind kind) {
    switch (kind) {
        case ImageKind::Image:
            return "image";
        case ImageKind::Pdf:
            return "pdf";
        case ImageKind::Eps:
            return "eps";
        case ImageKind::Pict:
            return "pict";
        case ImageKind::Wmf:
            return "wmf";
        case ImageKind::Dcs:
            return "dcs";
    }
    return "";
}

const char* guideOrientationName(GuideOrientation orientation) {
    // Any orientation other than Horizontal is named vertical.
    return orientation == GuideOrientation::Horizontal ? "horizontal" : "vertical";
}

}  // namespace pagehost
