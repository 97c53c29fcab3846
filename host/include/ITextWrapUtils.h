// ITextWrapUtils: the text-wrap utility (UtilsBoss::QueryUtils): reads and
// sets the text wrap of page items.
#pragma once

#include "HostIDs.h"
#include "IPMUnknown.h"
#include "IStandOff.h"
#include "UIDList.h"
#include "UIDRef.h"

class ITextWrapUtils : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITEXTWRAPUTILS;

    // The item's wrap mode; kNone for an item without one.
    virtual IStandOff::mode GetWrapMode(const UIDRef& item) const = 0;
    // Sets `mode` on every item of the list through a command; its error
    // code. `flags` is taken as given.
    virtual ErrorCode SetWrapMode(const UIDList& items, IStandOff::mode mode, int32 flags) = 0;
};
