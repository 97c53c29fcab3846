// IUIDData: a command's data naming one object (the source story of the
// copy-story-range command, interface 0x1004).
#pragma once

#include "HostIDs.h"
#include "IPMUnknown.h"
#include "UIDRef.h"

class IUIDData : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IUIDDATA;

    virtual void Set(const UIDRef& ref) = 0;
    // UIDRef::gNull until set.
    virtual UIDRef GetRef() const = 0;
};
