// ITOPSplineData: text on a path (kTOPSplineItemBoss): the page item whose
// path the text runs along. This host's documents hold no text on a path,
// so no graphic frame of theirs carries it.
#pragma once

#include "HostIDs.h"
#include "IPMUnknown.h"

class ITOPSplineData : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITOPSPLINEDATA;

    // The UID of the item the text on the path belongs to.
    virtual UID GetMainSplineItemUID() const = 0;
};
