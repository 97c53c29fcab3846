// IFrameUtils: the frame utility (UtilsBoss::QueryUtils): what kind of
// frame a page item is.
#pragma once

#include "HostIDs.h"
#include "IPMUnknown.h"
#include "UIDRef.h"

class IFrameUtils : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IFRAMEUTILS;

    // Whether the item is a text frame: a graphic frame whose content is a
    // column container. kFalse for anything else or a reference to nothing.
    virtual bool16 IsTextFrame(const UIDRef& item) const = 0;
};
