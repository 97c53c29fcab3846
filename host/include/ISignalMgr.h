// The signal manager of one delivered signal, and the document data it carries.
#pragma once

#include "HostIDs.h"
#include "IPMUnknown.h"
#include "PMString.h"
#include "UIDRef.h"

class ISignalMgr : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ISIGNALMGR;
    virtual ServiceID GetServiceID() const = 0;
};

// Queried from the signal manager of a document signal.
class IDocumentSignalData : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IDOCUMENTSIGNALDATA;
    virtual UIDRef GetDocument() const = 0;
    // The document's file path as the host names it.
    virtual PMString GetFilePath() const = 0;
};
