// IParcelList: a story's parcels (its columns, in thread order) by key. On
// the story (kTextStoryBoss), beside its text parcel list.
#pragma once

#include "HostIDs.h"
#include "IPMUnknown.h"
#include "IParcel.h"

class IParcelList : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IPARCELLIST;

    virtual int32 GetParcelCount() const = 0;
    // kInvalidParcelKey out of range.
    virtual ParcelKey GetNthParcelKey(int32 index) const = 0;
    // The parcel of `key` with a reference added; null for a key the list
    // does not hold.
    virtual IParcel* QueryParcel(ParcelKey key) const = 0;
};
