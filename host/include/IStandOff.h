// IStandOff: how text around a page item keeps clear of it (its text wrap),
// on page items of the layout. The text-wrap utility reads and sets it.
#pragma once

#include "HostIDs.h"
#include "IPMUnknown.h"

class IStandOff : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ISTANDOFF;

    enum mode {
        kNone = 0,           // text ignores the item
        kBoundingBox = 1,    // text keeps clear of the item's box
        kAutoContour = 2,    // of the item's shape
        kManualContour = 3,  // of a drawn path
        kBand = 4,           // of the item's whole height (jumps it)
        kNextFrame = 5,      // text continues in the next column
    };

    virtual mode GetMode() const = 0;
};
