// IExportProvider: a service provider of kExportProviderService that writes
// documents to files in the formats it knows, named by their format names
// ("Adobe PDF (Print)", ...).
#pragma once

#include "HostIDs.h"
#include "IDFile.h"
#include "IPMUnknown.h"
#include "PMString.h"

class IDocument;

class IExportProvider : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IEXPORTPROVIDER;

    // Whether the provider can write `document` in `formatName`. `target` is
    // the object that the selection utility gave the caller (may be null);
    // providers take it as it is.
    virtual bool16 CanExport(IDocument* document, IPMUnknown* target,
                             const PMString& formatName) = 0;
    // Writes `document` to `file` in `formatName`, replacing the file. When
    // it returns, the file is written; a failure throws (std::exception) and
    // leaves an existing file as it was. `uiFlags` 0: no dialog.
    virtual void ExportDocument(const IDFile& file, IDocument* document, IPMUnknown* target,
                                const PMString& formatName, int32 uiFlags) = 0;
};
