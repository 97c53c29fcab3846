// The application's document list and the front-document utility, over the
// document service's open documents.
#include <new>

#include "CPMUnknown.h"
#include "HostIDs.h"
#include "IDocument.h"
#include "IDocumentList.h"
#include "ILayoutUIUtils.h"
#include "InterfaceFactory.h"
#include "InterfacePtr.h"
#include "core/Host.h"
#include "core/HostImplementationIDs.h"
#include "document/DocumentService.h"

namespace {

// The document boss's IDocument. Documents live in their database, which
// holds them while they are open, so no reference is handed out.
IDocument* DocumentOf(pagehost::OpenDocument* document) {
    if (!document)
        return nullptr;
    InterfacePtr<IDocument> face(document->DocumentRef(), IID_IDOCUMENT);
    return face.get();
}

class HostDocumentList : public CPMUnknown<IDocumentList> {
public:
    explicit HostDocumentList(IPMUnknown* boss) : CPMUnknown<IDocumentList>(boss) {}

    int32 GetDocCount() const override {
        auto* host = pagehost::Host::Current();
        if (!host)
            return 0;
        return static_cast<int32>(pagehost::DocumentService::Of(*host).Documents().size());
    }
    IDocument* GetNthDoc(int32 index) const override {
        auto* host = pagehost::Host::Current();
        if (!host || index < 0)
            return nullptr;
        const auto& documents = pagehost::DocumentService::Of(*host).Documents();
        if (static_cast<size_t>(index) >= documents.size())
            return nullptr;
        return DocumentOf(documents[static_cast<size_t>(index)].get());
    }
};

class HostLayoutUIUtils : public CPMUnknown<ILayoutUIUtils> {
public:
    explicit HostLayoutUIUtils(IPMUnknown* boss) : CPMUnknown<ILayoutUIUtils>(boss) {}
    IDocument* GetFrontDocument() const override {
        auto* host = pagehost::Host::Current();
        return host ? DocumentOf(pagehost::DocumentService::Of(*host).Front()) : nullptr;
    }
};

}  // namespace

CREATE_PMINTERFACE(HostDocumentList, kHostDocumentListImpl)
CREATE_PMINTERFACE(HostLayoutUIUtils, kHostLayoutUIUtilsImpl)
