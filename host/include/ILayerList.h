// ILayerList: the document's layers in order, bottom first (on kDocBoss).
#pragma once

#include "HostIDs.h"
#include "IPMUnknown.h"

class IDocumentLayer;

class ILayerList : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ILAYERLIST;

    virtual int32 GetCount() const = 0;
    // The layer at `index` with a reference added; null when out of range.
    virtual IDocumentLayer* QueryLayer(int32 index) const = 0;
    // The layer's index, or -1.
    virtual int32 GetLayerIndex(UID layer) const = 0;
};
