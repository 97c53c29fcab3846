// QEX5PRVPageItem: one page of the model of a save: the spread that holds it,
// its number and its bounds. A value type, copied into and out of the
// collector on the host thread that delivers the save signal.
//
// Beside it, the millimetre rule and the Location block that the Page, Image
// and Story elements share.
#pragma once

#include "PMRect.h"
#include "PMString.h"
#include "PMTypes.h"

class QEX5PRVPageItem {
public:
    QEX5PRVPageItem() = default;

    uint32 m_sn = 0;  // number of the spread that holds the page
    uint32 m_pn = 0;  // index in the document's page list plus 1
    // In pasteboard coordinates, in points: its left and top edges are the
    // origin of the coordinates of the page's items.
    PMRect m_pasteboard_bounds;
    // In the page's own coordinates, in points: its right and bottom edges are
    // the page's size.
    PMRect m_page_bounds;
};

// A length in points as whole millimetres: points x 25.4 / 72, truncated
// toward zero. A length whose millimetres do not fit 32 bits gives the
// nearest value that does; a NaN gives 0.
int32 convert_pt_to_mm(PMReal points);

// Appends the Location block of `bounds` (left, top, right and bottom in
// millimetres as x, y, xx and yy), one line feed after each line.
void append_location(PMString& out, const PMRect& bounds);
