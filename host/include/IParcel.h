// IParcel: a stretch of a thread's text in one place: in this host a column
// (kFrameItemBoss). Its key names it within its story's parcel list; a key
// is never 0 for a parcel that exists.
#pragma once

#include "HostIDs.h"
#include "IPMUnknown.h"
#include "PMTypes.h"

// Names a parcel within its story; kInvalidParcelKey (0) names none.
using ParcelKey = uint32;
constexpr ParcelKey kInvalidParcelKey = 0;

class IParcelList;
class ITextFrameColumn;

class IParcel : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IPARCEL;

    // kInvalidParcelKey once the parcel has left its thread.
    virtual ParcelKey GetParcelKey() const = 0;
    // The parcel list of the parcel's story, with a reference added; null
    // without a key.
    virtual IParcelList* QueryParcelList() const = 0;
    // The column that shows the parcel, with a reference added.
    virtual ITextFrameColumn* QueryFrame() const = 0;
};
