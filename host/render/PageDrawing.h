// Draws one page of an open document with cairo, as the snapshots and the
// PDF export show it: the white page, then the items of its master page,
// then the items of its spread, each clipped to the page:
//   - text frames: the lines the host's composition gave them, in black, at
//     the places it gave them (render/FrameLines.h);
//   - image frames of kind "image" whose first link is a PNG or a JPEG: the
//     picture, fitted into the frame proportionally and centred;
//   - any other image frame (other kinds, no link, a missing or unreadable
//     file): a grey box with a cross;
//   - groups: their items; guides and items on hidden layers: nothing.
// Coordinates are points, y down, the page's top-left corner at the user
// origin of `cr` when called, multiplied by `scale`. The cairo state is left
// as it was found. Runs on the caller's thread; the document must not change
// meanwhile.
#pragma once

#include <cairo.h>

#include <vector>

#include "IDType.h"
#include "format/DocumentModel.h"
#include "text/TextComposer.h"

namespace pagehost {

class ImageCache;
class OpenDocument;

struct PageSize {
    double width = 0;  // points
    double height = 0;
};

// The number of pages in the document's page list.
int PageCount(const OpenDocument& doc);
// The page-list index of the page boss `page`; -1 when the list does not
// hold it (a master page, another object, nothing).
int PageListIndex(const OpenDocument& doc, UID page);
// The size of page `pageListIndex`; false when there is no such page.
bool PageSizeOf(const OpenDocument& doc, int pageListIndex, PageSize& size);

// A line of text as the page drawing drew it.
struct DrawnLine {
    ItemId frame = 0;  // the text frame's id
    ComposedLine line;
};

// Draws page `pageListIndex` (from 0) of the document's page list. Pictures
// are decoded through `cache` when one is given (so a page drawn in pieces
// decodes each picture once), else afresh. Every line of text drawn is
// added to `drawn` when given. False, drawing nothing, when there is no such
// page.
bool DrawPage(cairo_t* cr, const OpenDocument& doc, int pageListIndex, double scale,
              ImageCache* cache = nullptr, std::vector<DrawnLine>* drawn = nullptr);

}  // namespace pagehost
