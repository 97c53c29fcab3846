// ILayoutUIUtils: the utility (UtilsBoss::QueryUtils) that knows the front
// layout view's document.
#pragma once

#include "HostIDs.h"
#include "IPMUnknown.h"

class IDocument;

class ILayoutUIUtils : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ILAYOUTUIUTILS;
    // The front document, or null when none is open. No reference is added;
    // the document stays valid while it is open.
    virtual IDocument* GetFrontDocument() const = 0;
};
