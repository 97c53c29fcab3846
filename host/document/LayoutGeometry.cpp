#include "document/LayoutGeometry.h"

#include <algorithm>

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
    switch (node.kind) {
        case NodeKind::Spread:
        case NodeKind::MasterSpread:
        case NodeKind::Page:
        case NodeKind::TextFrame:
        case NodeKind::ImageFrame:
        case NodeKind::Group:
        case NodeKind::Guide:
        case NodeKind::ColumnContainer:
        case NodeKind::Column:
        case NodeKind::PlacedItem:
            return true;
        default:
            return false;
    }
}

Rect InnerBounds(const OpenDocument& doc, const DocNode& node) {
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
        case NodeKind::TextFrame:
        case NodeKind::ImageFrame:
        case NodeKind::Group:
        case NodeKind::Guide:
        case NodeKind::ColumnContainer:
        case NodeKind::PlacedItem:
            return node.item ? node.item->innerBounds : Rect{};
        case NodeKind::Column: {
            if (!node.item)
                return Rect{};
            const Rect frame = node.item->innerBounds;
            const int columns = std::max(1, node.item->text.columns);
            const double width = frame.width() / columns;
            const double left = frame.left + width * node.column;
            // The last column ends exactly on the frame's edge.
            const double right = node.column + 1 >= columns ? frame.right : left + width;
            return Rect{left, frame.top, right, frame.bottom};
        }
        default:
            return Rect{};
    }
}

Matrix InnerToParent(const OpenDocument& doc, const DocNode& node) {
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
        case NodeKind::TextFrame:
        case NodeKind::ImageFrame:
        case NodeKind::Group:
        case NodeKind::Guide:
            return node.item ? node.item->innerToParent : Matrix{};
        default:
            return Matrix{};
    }
}

Matrix InnerToPasteboard(const OpenDocument& doc, const DocNode& node) {
    Matrix result = InnerToParent(doc, node);
    const DocNode* at = &node;
    while (at->kind != NodeKind::Spread && at->kind != NodeKind::MasterSpread &&
           at->parent != kInvalidUID) {
        at = doc.Nodes().Find(at->parent);
        if (!at)
            break;
        result = then(result, InnerToParent(doc, *at));
    }
    return result;
}

UID OwnerPage(const OpenDocument& doc, const DocNode& node) {
    if (node.kind == NodeKind::Page)
        return node.uid;
    if (!HasLayoutGeometry(node) || node.kind == NodeKind::Spread ||
        node.kind == NodeKind::MasterSpread)
        return kInvalidUID;
    // Only nodes inside a spread have a page; an inline item's chain ends at
    // its anchor.
    const DocNode* top = &node;
    while (top->parent != kInvalidUID) {
        const DocNode* parent = doc.Nodes().Find(top->parent);
        if (!parent)
            return kInvalidUID;
        top = parent;
    }
    if (top->kind != NodeKind::Spread && top->kind != NodeKind::MasterSpread)
        return kInvalidUID;

    const Rect box = boundsUnder(InnerBounds(doc, node), InnerToPasteboard(doc, node));
    // The spread's first child is its pages layer, whose children are its pages.
    if (top->children.empty())
        return kInvalidUID;
    const DocNode* pagesLayer = doc.Nodes().Find(top->children.front());
    if (!pagesLayer || pagesLayer->kind != NodeKind::PagesLayer)
        return kInvalidUID;

    UID most = kInvalidUID;
    double mostArea = 0;
    for (UID uid : pagesLayer->children) {
        const DocNode* page = doc.Nodes().Find(uid);
        if (!page)
            continue;
        const Rect bounds = boundsUnder(InnerBounds(doc, *page), InnerToPasteboard(doc, *page));
        if (Holds(bounds, box.centreX(), box.centreY()))
            return uid;
        const double area = Overlap(bounds, box);
        if (area > mostArea) {
            mostArea = area;
            most = uid;
        }
    }
    return most;
}

}  // namespace pagehost
