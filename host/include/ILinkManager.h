// ILinkManager: the links of a document (on the document boss). A link ties a
// placed item to a link resource, the linked file.
#pragma once

#include "HostIDs.h"
#include "IPMUnknown.h"
#include "K2Vector.h"

class ILinkResource;

class ILinkManager : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ILINKMANAGER;

    // Replaces `links` by the UIDs of the links whose object is `object` (a
    // placed item), in the order the item was given its links; answers their
    // number.
    virtual int32 QueryLinksByObjectUID(UID object, K2Vector<UID>& links) const = 0;
    // The link resource named by `resource`, with a reference added; null
    // when the UID names none.
    virtual ILinkResource* QueryResourceByUID(UID resource) const = 0;
};
