// IHierarchy: a node's place in the layout tree (document, spreads, layers,
// pages, page items, the parts of frames).
#pragma once

#include "HostIDs.h"
#include "IPMUnknown.h"
#include "K2Vector.h"

class IHierarchy : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IHIERARCHY;

    virtual int32 GetChildCount() const = 0;
    virtual UID GetChildUID(int32 index) const = 0;
    // The child at `index` with a reference added; null when out of range.
    virtual IHierarchy* QueryChild(int32 index) const = 0;
    // The child's index, or -1.
    virtual int32 GetChildIndex(const IHierarchy* child) const = 0;
    virtual UID GetParentUID() const = 0;
    virtual IHierarchy* QueryParent() const = 0;
    // The spread (or master spread) that holds the node; kInvalidUID above it.
    virtual UID GetSpreadUID() const = 0;
    // The node's ancestors, nearest first, up to the root.
    virtual void GetAncestors(K2Vector<UID>& ancestors) const = 0;
    // The spread layer that holds the node (a layer answers itself);
    // kInvalidUID for nodes outside a spread's layers.
    virtual UID GetLayerUID() const = 0;
    // The UID that a new page item placed beside this node takes as its
    // parent: the spread layer that holds the node (the node itself for a
    // spread layer); kInvalidUID for nodes outside a spread's content.
    virtual UID GetParentUIDForNewItems() const = 0;
};
