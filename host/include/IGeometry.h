// IGeometry: the shape of a spread, a page or a page item (a frame, a group,
// a guide, or a part of a frame: column container, column, placed item).
// Bounds are in the node's inner coordinates, in points.
#pragma once

#include "HostIDs.h"
#include "IPMUnknown.h"
#include "PMMatrix.h"
#include "PMRect.h"

class IGeometry : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IGEOMETRY;

    // The node's bounds in its own inner coordinates.
    virtual PMRect GetInnerBounds() const = 0;
    // The bounding box of the inner bounds' four corners mapped through
    // `matrix`: PMMatrix() gives the inner bounds, the node's inner-to-
    // pasteboard matrix its box on the pasteboard.
    virtual PMRect GetBoundingBox(const PMMatrix& matrix) const = 0;
};
