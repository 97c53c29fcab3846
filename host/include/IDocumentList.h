// IDocumentList: the application's open documents, on the application boss,
// in the order in which they were opened.
#pragma once

#include "HostIDs.h"
#include "IPMUnknown.h"

class IDocument;

class IDocumentList : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IDOCUMENTLIST;

    virtual int32 GetDocCount() const = 0;
    // Document `index` (from 0), or null past the end. No reference is
    // added; the document stays valid while it is open.
    virtual IDocument* GetNthDoc(int32 index) const = 0;
};
