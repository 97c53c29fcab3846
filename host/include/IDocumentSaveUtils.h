// IDocumentSaveUtils: the utility (UtilsBoss::QueryUtils(IID_IDOCUMENTSAVEUTILS))
// that saves an open document the way the user's File > Save does.
#pragma once

#include "HostIDs.h"
#include "IPMUnknown.h"

class IDocument;

class IDocumentSaveUtils : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IDOCUMENTSAVEUTILS;

    // Saves the document to its own file, synchronously: the before-save
    // and after-save signals are delivered to the responders during the
    // call. kFailure when `document` is not an open document or cannot be
    // written (the host reports why; the file on disk then stays whole).
    virtual ErrorCode DoSave(IDocument* document) = 0;
};
