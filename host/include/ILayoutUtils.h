// ILayoutUtils: the host's layout utility (UtilsBoss::QueryUtils with
// IID_ILAYOUTUTILS). It answers which page owns a page item.
#pragma once

#include "HostIDs.h"
#include "IPMUnknown.h"

class IHierarchy;

class ILayoutUtils : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ILAYOUTUTILS;

    // The page that owns the node: a page owns itself; a page item belongs to
    // the page of its spread that holds the centre of its bounding box, else
    // to the page it overlaps most. kInvalidUID for an item on the pasteboard,
    // for a node above the pages (spread, layer, document) and for a null
    // node. `flags` is reserved: pass 0.
    virtual UID GetOwnerPageUID(const IHierarchy* node, int32 flags = 0) const = 0;
};
