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

// The page that owns the node (a page owns itself): the page of the node's
// spread whose pasteboard bounds hold the centre of the node's box, the first
// such page in spread order; else the page the box overlaps most; else, and
// for nodes without a place on a spread, kInvalidUID.
UID OwnerPage(const OpenDocument& doc, const DocNode& node);

}  // namespace pagehost
