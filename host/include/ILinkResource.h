// ILinkResource: the file behind a link.
#pragma once

#include "HostIDs.h"
#include "IPMUnknown.h"
#include "WideString.h"

class ILinkResource : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ILINKRESOURCE;

    // The file's name (the last component of its path). `forDisplay` is
    // accepted for the caller's sake; this host gives the same text either way.
    virtual WideString GetShortName(bool16 forDisplay) const = 0;
    // The file's full path as the document stores it.
    virtual WideString GetLongName(bool16 forDisplay) const = 0;
};
