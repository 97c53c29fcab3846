// IParcelComposer: composes a story's parcels (on kTextStoryBoss, beside its
// text parcel list).
#pragma once

#include "HostIDs.h"
#include "IPMUnknown.h"
#include "IParcel.h"

class IParcelComposer : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IPARCELCOMPOSER;

    // Composes every parcel of the thread.
    virtual void Compose() = 0;
    // Composes the parcel and those before it; nothing for an unknown key.
    virtual void ComposeParcel(ParcelKey key) = 0;
};
