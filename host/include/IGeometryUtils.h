// IGeometryUtils: the host's geometry utility (UtilsBoss::QueryUtils with
// IID_IGEOMETRYUTILS). It answers where a spread, a page or a page item
// stands on the pasteboard, given only the object's UIDRef.
#pragma once

#include "HostIDs.h"
#include "IPMUnknown.h"
#include "PMMatrix.h"
#include "PMRect.h"
#include "UIDRef.h"

class IGeometryUtils : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IGEOMETRYUTILS;

    // Which bounds of the object to measure. This host draws no strokes or
    // effects, so all three give the bounds of the object's path.
    enum BoundsSelector : int32 {
        kStrokeBounds = 0,
        kPathBounds = 1,
        kVisibleBounds = 2,
    };

    // The bounding box of the object's inner bounds mapped to the pasteboard
    // and then through `matrix` (the identity leaves pasteboard coordinates),
    // in points. The empty rectangle for a null reference or an object that
    // has no place in the layout.
    virtual PMRect GetPasteboardBounds(const UIDRef& object, const PMMatrix& matrix = PMMatrix(),
                                       BoundsSelector selector = kStrokeBounds) const = 0;
};
