// IMasterSpreadList: the document's master spreads in order (on the document
// boss). Their pages are not in the document's page list.
#pragma once

#include "HostIDs.h"
#include "IPMUnknown.h"

class IMasterSpreadList : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IMASTERSPREADLIST;

    virtual int32 GetMasterSpreadCount() const = 0;
    // kInvalidUID when `index` is out of range.
    virtual UID GetNthMasterSpreadUID(int32 index) const = 0;
};
