// ISpreadList: the document's spreads in order (on the document boss).
#pragma once

#include "HostIDs.h"
#include "IPMUnknown.h"

class ISpreadList : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ISPREADLIST;

    virtual int32 GetSpreadCount() const = 0;
    // kInvalidUID when `index` is out of range.
    virtual UID GetNthSpreadUID(int32 index) const = 0;
    // The spread's index, or -1.
    virtual int32 GetSpreadIndex(UID spread) const = 0;
};
