// The root of every host interface. All interfaces of one boss share a single
// reference count, kept by the boss; QueryInterface answers another interface
// of the same boss (with a reference added) or null.
#pragma once

#include "HostIDs.h"
#include "IDType.h"
#include "PMTypes.h"

class IPMUnknown {
public:
    // Asked for by this number, any boss answers itself.
    static constexpr PMIID kDefaultIID = IID_IUNKNOWN;

    // Every interface names its own default identifier as kDefaultIID.
    virtual IPMUnknown* QueryInterface(PMIID interfaceID) const = 0;
    virtual void AddRef() const = 0;
    virtual void Release() const = 0;

protected:
    virtual ~IPMUnknown() = default;
};
