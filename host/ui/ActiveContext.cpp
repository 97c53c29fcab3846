/*
 * Builds the active contexts handed to plug-in code. Each context holds one document through an
 * interface reference: either a document it is given, or the host's front document at the moment
 * of the call.
 */
#include "ui/ActiveContext.h"

#include "CPMUnknown.h"
#include "document/DocumentService.h"

namespace pagehost {

namespace {

class ActiveContext final : public CRefCounted<IActiveContext> {
public:
    explicit ActiveContext(IDocument* document) : fDocument(document, UseDefaultIID()) {}
    IDocument* GetContextDocument() const override { return fDocument.get(); }

private:
    InterfacePtr<IDocument> fDocument;
};

}  // namespace

InterfacePtr<IActiveContext> MakeActiveContext(IDocument* document) {
    return InterfacePtr<IActiveContext>(new ActiveContext(document));
}

InterfacePtr<IActiveContext> MakeActiveContext(Host& host) {
    OpenDocument* front = DocumentService::Of(host).Front();
    InterfacePtr<IDocument> document;
    // With no front document the pointer stays empty, so the context reports a null document
    // instead of failing.
    if (front)
        document = InterfacePtr<IDocument>(front->DocumentRef(), UseDefaultIID());
    return MakeActiveContext(document.get());
}

}  // namespace pagehost
