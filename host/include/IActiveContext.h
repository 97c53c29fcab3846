// IActiveContext: where the user is working when an action runs or a dialog
// opens: the front document, if there is one. The host makes one for each
// action it performs and each dialog call; callers must not keep it.
#pragma once

#include "HostIDs.h"
#include "IPMUnknown.h"

class IDocument;

class IActiveContext : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IACTIVECONTEXT;

    // The front document's IDocument, or null when no document is open. No
    // reference is added: query it to keep it.
    virtual IDocument* GetContextDocument() const = 0;
};
