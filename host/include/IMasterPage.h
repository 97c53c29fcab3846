// IMasterPage: the master of a page. Every page carries it, document pages
// and the pages of master spreads alike.
#pragma once

#include "HostIDs.h"
#include "IPMUnknown.h"

class IMasterPage : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IMASTERPAGE;

    // The master spread the page is based on; kInvalidUID for none.
    virtual UID GetMasterSpreadUID() const = 0;
    bool16 HasMaster() const { return GetMasterSpreadUID() != kInvalidUID ? kTrue : kFalse; }
};
