// ITransform: where a spread, a page or a page item stands. Every such node
// has an inner coordinate system and a matrix into its parent's; the parent of
// a spread is the pasteboard, so chaining the matrices up to the spread gives
// a node's place on the pasteboard.
//
// InnerToPasteboardMatrix and InnerToParentMatrix work on any interface of a
// node and give the identity for a null interface or a node without a place.
#pragma once

#include "HostIDs.h"
#include "IPMUnknown.h"
#include "InterfacePtr.h"
#include "PMMatrix.h"

class ITransform : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITRANSFORM;

    // From the node's inner coordinates to its parent's.
    virtual PMMatrix GetInnerToParentMatrix() const = 0;
    // From the node's inner coordinates to pasteboard coordinates.
    virtual PMMatrix GetInnerToPasteboardMatrix() const = 0;
};

inline PMMatrix InnerToPasteboardMatrix(const IPMUnknown* node) {
    InterfacePtr<ITransform> transform(node, UseDefaultIID());
    return transform ? transform->GetInnerToPasteboardMatrix() : PMMatrix();
}

inline PMMatrix InnerToParentMatrix(const IPMUnknown* node) {
    InterfacePtr<ITransform> transform(node, UseDefaultIID());
    return transform ? transform->GetInnerToParentMatrix() : PMMatrix();
}
