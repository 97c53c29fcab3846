// IDocument: the document boss's own interface.
#pragma once

#include "HostIDs.h"
#include "IPMUnknown.h"
#include "PMString.h"

class IDocument : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IDOCUMENT;

    // The document's name: its file name.
    virtual void GetName(PMString& name) const = 0;
    // The document's file as a full POSIX path.
    virtual PMString GetFilePath() const = 0;
    // Whether the document is open for editing (not read-only).
    virtual bool16 IsWritable() const = 0;
};
