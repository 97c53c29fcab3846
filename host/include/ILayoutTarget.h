// ILayoutTarget: the page items a layout action works on: the session's
// layout selection (on kSessionBoss).
#pragma once

#include "HostIDs.h"
#include "IPMUnknown.h"
#include "UIDList.h"

class ILayoutTarget : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ILAYOUTTARGET;

    enum StandoffHandling { kDontStripStandoffs = 0, kStripStandoffs = 1 };
    enum LockHandling { kDontStripIfParentLocked = 0, kStripIfParentLocked = 1 };

    // The target items in selection order. This host's items have neither
    // stand-offs of their own nor locked parents, so both choices keep
    // every item.
    virtual UIDList GetUIDList(StandoffHandling standoffs, LockHandling locked) const = 0;
};
