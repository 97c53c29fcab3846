// IDocumentLayer: one layer of the document (kDocumentLayerBoss), as the
// layer list hands it out. Every spread has a content side and a guide side
// of it (ISpread::QueryLayer).
#pragma once

#include "HostIDs.h"
#include "IPMUnknown.h"
#include "PMString.h"

class IDocumentLayer : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IDOCUMENTLAYER;

    virtual PMString GetName() const = 0;
    virtual bool16 IsVisible() const = 0;
};
