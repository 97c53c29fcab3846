#include "document/LayoutGeometry.h"

#include <algorithm>
#include <functional>

#include "document/TextLayout.h"
#include "text/TextComposer.h"

namespace pagehost {

namespace {

const Spread* SpreadOf(const OpenDocument& doc, const DocNode& node) {
    const Document& model = doc.Model();
    if (node.spread < 0)
        return nullptr;
    const auto index = static_cast<std::size_t>(node.spread);
    if (node.master)
        return index < model.masterSpreads.size() ? &model.masterSpreads[index] : nullptr;
    return index < model.spreads.size() ? &model.spreads[index] : nullptr;
}

const Page* PageOf(const OpenDocument& doc, const DocNode& node) {
    const Spread* spread = SpreadOf(doc, node);
    if (!spread || node.page < 0 || node.page >= static_cast<int>(spread->pages.size()))
        return nullptr;
    return &spread->pages[static_cast<std::size_t>(node.page)];
}

double Overlap(const Rect& a, const Rect& b) {
    const double w = std::min(a.right, b.right) - std::max(a.left, b.left);
    const double h = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
    return w > 0 && h > 0 ? w * h : 0;
}

bool Holds(const Rect& r, double x, double y) {
    return x >= r.left && x <= r.right && y >= r.top && y <= r.bottom;
}

}  // namespace

bool HasLayoutGeometry(const DocNode& node) {
    if (IsPageItem(node.kind))
        return true;
    switch (node.kind) {
        case NodeKind::Spread:
        case NodeKind::MasterSpread:
        case NodeKind::Page:
        case NodeKind::ColumnContainer:
        case NodeKind::Column:
        case NodeKind::PlacedItem:
            return true;
        default:
            return false;
    }
}

Rect InnerBounds(const OpenDocument& doc, const DocNode& node) {
    // The frame parts that fill their frame (all but its columns) share its
    // bounds.
    if (IsPageItem(node.kind) || node.kind == NodeKind::ColumnContainer ||
        node.kind == NodeKind::PlacedItem) {
        return node.item ? node.item->innerBounds : Rect{};
    }
    switch (node.kind) {
        case NodeKind::Spread:
        case NodeKind::MasterSpread: {
            const Spread* spread = SpreadOf(doc, node);
            return spread ? spread->innerBounds : Rect{};
        }
        case NodeKind::Page: {
            const Page* page = PageOf(doc, node);
            return page ? page->innerBounds : Rect{};
        }
        case NodeKind::Column: {
            if (!node.item)
                return Rect{};
            // A column is the box its lines are composed in.
            const std::vector<Rect> boxes =
                ColumnBoxes(node.item->innerBounds, node.item->text.columns, node.item->text.insets,
                            node.item->text.gutter);
            return node.column >= 0 && node.column < static_cast<int>(boxes.size())
                       ? boxes[static_cast<std::size_t>(node.column)]
                       : Rect{};
        }
        default:
            return Rect{};
    }
}

Matrix InnerToParent(const OpenDocument& doc, const DocNode& node) {
    if (IsPageItem(node.kind))
        return node.item ? node.item->innerToParent : Matrix{};
    switch (node.kind) {
        case NodeKind::Spread:
        case NodeKind::MasterSpread: {
            const Spread* spread = SpreadOf(doc, node);
            return spread ? spread->innerToPasteboard : Matrix{};
        }
        case NodeKind::Page: {
            const Page* page = PageOf(doc, node);
            return page ? page->innerToParent : Matrix{};
        }
        case NodeKind::InlineFrame: {
            // Its parent is the pasteboard: it stands where its anchor is set.
            const InlinePlace place = PlaceOfInline(doc, node);
            if (!place.container)
                return Matrix{};
            return Then(Matrix::Translation(place.x, place.y),
                        InnerToPasteboard(doc, *place.container));
        }
        default:
            return Matrix{};
    }
}

InlinePlace PlaceOfInline(const OpenDocument& doc, const DocNode& node) {
    InlinePlace place;
    if (node.kind != NodeKind::InlineFrame || !node.inlineFrame || node.story < 0)
        return place;
    // The document boss holds the text layout; reading it changes no model.
    const Boss* documentBoss = const_cast<OpenDocument&>(doc).DB().GetBoss(doc.Nodes().documentUID);
    TextLayout* layout = documentBoss ? TextLayoutOf(documentBoss) : nullptr;
    if (!layout)
        return place;
    const std::int32_t anchor = node.inlineFrame->anchor;
    for (UID container : layout->Frames(node.story)) {
        const DocNode* containerNode = doc.Nodes().Find(container);
        // Only a frame on a spread places an inline object; one inside
        // another inline object has no place of its own to give.
        if (!containerNode || containerNode->spread < 0)
            continue;
        const ComposedFrame* lines = layout->Lines(container);
        if (!lines)
            continue;
        for (const ComposedColumn& column : lines->columns) {
            for (const ComposedLine& line : column.lines) {
                if (anchor >= line.start && anchor - line.start < line.length) {
                    place.container = containerNode;
                    place.x = line.x;
                    place.y = line.baseline;
                    return place;
                }
            }
        }
    }
    return place;
}

namespace {

// Whether the item is one of its spread's own items (not a group's child,
// not an inline frame's item).
bool IsSpreadItem(const Spread& spread, const PageItem* item) {
    if (spread.items.empty())
        return false;
    const std::less<const PageItem*> before;
    const PageItem* first = spread.items.data();
    return !before(item, first) && before(item, first + spread.items.size());
}

// Chains the matrices from `node` up through its ancestors, looking each
// one up.
Matrix ChainUp(const OpenDocument& doc, const DocNode& node) {
    Matrix result = InnerToParent(doc, node);
    const DocNode* at = &node;
    while (at->kind != NodeKind::Spread && at->kind != NodeKind::MasterSpread &&
           at->parent != kInvalidUID) {
        at = doc.Nodes().Find(at->parent);
        if (!at)
            break;
        result = Then(result, InnerToParent(doc, *at));
    }
    return result;
}

}  // namespace

Matrix InnerToPasteboard(const OpenDocument& doc, const DocNode& node) {
    // Asked for every item of a save: the common cases take no lookup.
    const Spread* spread = SpreadOf(doc, node);
    if (node.kind == NodeKind::Page && spread)
        return Then(InnerToParent(doc, node), spread->innerToPasteboard);
    if (node.item && spread && IsSpreadItem(*spread, node.item)) {
        // The item stands on the spread (through a layer, which adds
        // nothing); a part of a frame shares the frame's coordinates.
        return Then(node.item->innerToParent, spread->innerToPasteboard);
    }
    return ChainUp(doc, node);
}

UID OwnerPage(const OpenDocument& doc, const DocNode& node) {
    if (node.kind == NodeKind::Page)
        return node.uid;
    if (!HasLayoutGeometry(node) || node.kind == NodeKind::Spread ||
        node.kind == NodeKind::MasterSpread)
        return kInvalidUID;
    const Spread* spread = SpreadOf(doc, node);
    if (!spread) {
        // Below an inline object, the page of the frame that shows its anchor.
        const DocNode* at = &node;
        while (at && at->kind != NodeKind::InlineFrame)
            at = at->parent == kInvalidUID ? nullptr : doc.Nodes().Find(at->parent);
        const InlinePlace place = at ? PlaceOfInline(doc, *at) : InlinePlace{};
        return place.container ? OwnerPage(doc, *place.container) : kInvalidUID;
    }

    const Rect box = BoundsUnder(InnerBounds(doc, node), InnerToPasteboard(doc, node));
    int owner = -1;
    double mostArea = 0;
    for (std::size_t p = 0; p < spread->pages.size(); ++p) {
        const Page& page = spread->pages[p];
        const Rect bounds =
            BoundsUnder(page.innerBounds, Then(page.innerToParent, spread->innerToPasteboard));
        if (Holds(bounds, box.CentreX(), box.CentreY())) {
            owner = static_cast<int>(p);
            break;
        }
        const double area = Overlap(bounds, box);
        if (area > mostArea) {
            mostArea = area;
            owner = static_cast<int>(p);
        }
    }
    if (owner < 0)
        return kInvalidUID;
    // The spread's first child is its pages layer, whose children are its
    // pages in order.
    const auto& spreads = node.master ? doc.Nodes().masterSpreads : doc.Nodes().spreads;
    const DocNode* spreadNode = doc.Nodes().Find(spreads[static_cast<std::size_t>(node.spread)]);
    if (!spreadNode || spreadNode->children.empty())
        return kInvalidUID;
    const DocNode* pagesLayer = doc.Nodes().Find(spreadNode->children.front());
    if (!pagesLayer || pagesLayer->kind != NodeKind::PagesLayer ||
        static_cast<std::size_t>(owner) >= pagesLayer->children.size())
        return kInvalidUID;
    return pagesLayer->children[static_cast<std::size_t>(owner)];
}

}  // namespace pagehost
