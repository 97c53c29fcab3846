// ISpread: a spread or master spread as a stack of layers. Its first child in
// the hierarchy is the layer of its pages; then, per document layer, the
// layer's content side and its guide side (kSpreadLayerBoss each).
#pragma once

#include "HostIDs.h"
#include "IPMUnknown.h"

class IDocumentLayer;
class IHierarchy;
class ISpreadLayer;

class ISpread : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ISPREAD;

    // The layer whose children are the spread's pages, with a reference added.
    virtual IHierarchy* QueryPagesLayer() const = 0;
    // The spread's layer for `layer`: its guide side when `wantGuideLayer`,
    // else its content side; with a reference added, null when the document
    // layer is not the spread's document's.
    virtual ISpreadLayer* QueryLayer(const IDocumentLayer* layer,
                                     bool16 wantGuideLayer = kFalse) const = 0;
    virtual int32 GetNumPages() const = 0;
};
