// ILink: one link of a placed item (in the document's database).
#pragma once

#include "HostIDs.h"
#include "IPMUnknown.h"

class ILink : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ILINK;

    // The UID of the link's resource (ILinkManager::QueryResourceByUID).
    virtual UID GetResource() const = 0;
    // The UID of the placed item the link belongs to.
    virtual UID GetObject() const = 0;
};
