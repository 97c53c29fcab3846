// IMasterSpread: a master spread's own interface (kMasterPagesBoss).
#pragma once

#include "HostIDs.h"
#include "IPMUnknown.h"
#include "PMString.h"

class IMasterSpread : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IMASTERSPREAD;

    virtual void GetName(PMString& name) const = 0;
    virtual int32 GetPageCount() const = 0;
};
