// Geometry of the nodes of an open document, as the layout interfaces give
// it: every spread, page and page item (with the parts of frames) has inner
// bounds and a matrix into its parent's coordinates. Layers add nothing, so
// chaining the matrices of a node and its ancestors up to its spread gives
// the node's place on the pasteboard.
//
//   spread            its pages' extent; into the pasteboard
//   page              (0, 0, width, height); into the spread
//   frame, group      the item's inner bounds and matrix
//   column container  the frame's inner bounds; identity
//   column            its slice of the frame (equal widths, no gutter); identity
//   placed item       the frame's inner bounds; identity
//   inline frame      no bounds; into the pasteboard at its anchor's line
//
// Plain functions over the model; nothing is cached.
#pragma once

#include "IDType.h"
#include "format/Geometry.h"
#include "document/OpenDocument.h"

namespace pagehost {

// Whether the node has a place in the layout (IGeometry and ITransform).
bool HasLayoutGeometry(const DocNode& node);

Rect InnerBounds(const OpenDocument& doc, const DocNode& node);
Matrix InnerToParent(const OpenDocument& doc, const DocNode& node);
// Chains the matrices up to the spread (or to the top of the node's tree).
Matrix InnerToPasteboard(const OpenDocument& doc, const DocNode& node);

// Where an inline frame stands: the column container on a spread whose
// composed text holds the anchor, and the origin of the anchor's line (its
// left end on the baseline) in that frame's inner coordinates. No container
// when no frame on a spread shows the anchor (none, overset, or only frames
// inside other inline objects). The host does not measure where in the line
// the anchor falls.
struct InlinePlace {
    const DocNode* container = nullptr;
    double x = 0;
    double y = 0;
};
InlinePlace PlaceOfInline(const OpenDocument& doc, const DocNode& node);

// The page that owns the node (a page owns itself): the page of the node's
// spread whose pasteboard bounds hold the centre of the node's box, the first
// such page in spread order; else the page the box overlaps most; else, and
// for nodes without a place on a spread, kInvalidUID. A node below an inline
// object belongs to the page of the frame that shows the object's anchor.
UID OwnerPage(const OpenDocument& doc, const DocNode& node);

}  // namespace pagehost
