/*
 * Hands one document signal to every provider of a service. For each provider,
 * DeliverDocumentSignal creates a fresh free boss of the provider's class and asks it for
 * IResponder. Each responder's Respond receives the same stack-held DocumentSignal, which answers
 * both as the signal manager and as the document data. A provider's failure is caught and
 * reported, and the loop goes on with the next provider.
 */
#include "core/SignalManager.h"

#include <exception>

#include "IResponder.h"
#include "ISignalMgr.h"
#include "InterfacePtr.h"
#include "core/Boss.h"
#include "core/Diagnostics.h"
#include "core/ServiceRegistry.h"

namespace pagehost {

namespace {

// The signal manager of one delivery; it also carries the document data.
class DocumentSignal final : public ISignalMgr, public IDocumentSignalData {
public:
    DocumentSignal(ServiceID service, UIDRef document, PMString path)
        : fService(service), fDocument(document), fPath(std::move(path)) {}

    // Both IIDs lead to this one object through different base casts; any other IID gives null and
    // leaves the count untouched.
    IPMUnknown* QueryInterface(PMIID iid) const override {
        IPMUnknown* face = nullptr;
        if (iid == IID_ISIGNALMGR)
            face = static_cast<ISignalMgr*>(const_cast<DocumentSignal*>(this));
        if (iid == IID_IDOCUMENTSIGNALDATA) {
            face = static_cast<IDocumentSignalData*>(const_cast<DocumentSignal*>(this));
        }
        if (face)
            ++fRefs;
        return face;
    }
    // Lives on the deliverer's stack; counting keeps queries honest.
    void AddRef() const override { ++fRefs; }
    // Release never destroys the object, even when the count reaches zero.
    void Release() const override { --fRefs; }

    ServiceID GetServiceID() const override { return fService; }
    UIDRef GetDocument() const override { return fDocument; }
    PMString GetFilePath() const override { return fPath; }

private:
    ServiceID fService;
    UIDRef fDocument;
    PMString fPath;
    // Starts at 1 for the deliverer's own hold.
    mutable int32 fRefs = 1;
};

}  // namespace

int DeliverDocumentSignal(const ServiceRegistry& registry, ServiceID service,
                          const UIDRef& document, const PMString& filePath) {
    int delivered = 0;
    // One signal object is shared by all responders of this delivery, so each sees the same
    // service, document and path.
    DocumentSignal signal(service, document, filePath);
    for (const ServiceProviderInfo& provider : registry.Providers(service)) {
        const ClassDef* def = ObjectModel::Instance().FindClass(provider.cls);
        // The name only labels reports: the class definition's name, or the class ID in hex when
        // the class is unknown.
        const std::string className = def ? def->name : HexID(provider.cls.Get());
        try {
            InterfacePtr<IPMUnknown> boss(ObjectModel::Instance().CreateFreeBoss(provider.cls));
            InterfacePtr<IResponder> responder(boss, IID_IRESPONDER);
            // A boss without a responder is skipped silently and not counted.
            if (!responder)
                continue;
            responder->Respond(&signal);
            // Counted only after Respond returns, so a responder that throws is not counted.
            ++delivered;
        } catch (const std::exception& e) {
            // Catching per provider keeps one failing responder from stopping the ones after it.
            Diagnostics::Instance().Report("the responder of " + className + " failed on service " +
                                           HexID(service.Get()) + ": " + e.what());
        } catch (...) {
            Diagnostics::Instance().Report("the responder of " + className + " failed on service " +
                                           HexID(service.Get()) + " with an unknown exception");
        }
    }
    return delivered;
}

}  // namespace pagehost
