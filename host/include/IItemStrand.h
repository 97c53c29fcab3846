// IItemStrand: the strand of the objects a story owns in its text, sorted by
// their place (ITextModel::QueryStrand(kOwnedItemStrandBoss, IID_IITEMSTRAND)).
#pragma once

#include "HostIDs.h"
#include "IPMUnknown.h"
#include "K2Vector.h"
#include "OwnedItemData.h"

class IItemStrand : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IITEMSTRAND;

    // Appends the owned items whose place lies in [start, start + length),
    // sorted by place.
    virtual void CollectOwnedItems(TextIndex start, int32 length,
                                   K2Vector<OwnedItemData>* items) const = 0;
};
