// ISpreadLayer: a layer of one spread (kSpreadLayerBoss): the layer of its
// pages, or the content or guide side of a document layer.
#pragma once

#include "HostIDs.h"
#include "IPMUnknown.h"
#include "PMString.h"

class IDocumentLayer;

class ISpreadLayer : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ISPREADLAYER;

    // The document layer's name; "Pages" for the layer of pages.
    virtual PMString GetName() const = 0;
    virtual bool16 IsGuideLayer() const = 0;
    // The document layer it is a side of, with a reference added; null for
    // the layer of pages.
    virtual IDocumentLayer* QueryDocLayer() const = 0;
};
