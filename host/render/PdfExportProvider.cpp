// The host's PDF export provider, a service provider of the export service,
// and the two stand-in providers that tests switch on (a provider that
// refuses every format, one that throws). The registry's view of the export
// service puts the switched-on stand-ins first and leaves the host's own
// provider out while "no-export-provider" is on.
#include <algorithm>
#include <new>
#include <stdexcept>
#include <string>

#include "HostIDs.h"
#include "IDocument.h"
#include "IExportProvider.h"
#include "IK2ServiceProvider.h"
#include "InterfaceFactory.h"
#include "core/Boss.h"
#include "core/Diagnostics.h"
#include "core/FaultSwitches.h"
#include "core/Host.h"
#include "core/HostImplementationIDs.h"
#include "core/ServiceRegistry.h"
#include "document/OpenDocument.h"
#include "render/PdfExport.h"
#include "render/PdfExportSettings.h"

namespace {

using pagehost::FaultSwitches;
namespace faults = pagehost::faults;

// Announces one provider for kExportProviderService. It is not the default provider, reports a
// single service ID and asks for a new instance on each use.
class HostExportService : public CServiceProvider {
public:
    explicit HostExportService(IPMUnknown* boss) : CServiceProvider(boss) {}
    // A null name pointer is ignored.
    void GetName(PMString* name) override {
        if (name)
            *name = PMString("PDF export");
    }
    ServiceID GetServiceID() override { return kExportProviderService; }
    bool16 IsDefaultServiceProvider() override { return kFalse; }
    InstancePerX GetInstantiationPolicy() override { return kInstancePerUse; }
    bool16 HasMultipleIDs() const override { return kFalse; }
    void GetServiceIDs(K2Vector<ServiceID>& ids) override { ids.push_back(kExportProviderService); }
};

// The open document behind a document boss's interface, or null.
const pagehost::OpenDocument* OpenDocumentOf(const IPMUnknown* document) {
    // A pointer that is not a boss yields null, and so does a boss whose database has no open
    // document. Both export methods treat null as nothing to export.
    const pagehost::Boss* boss = pagehost::Boss::From(document);
    return boss ? pagehost::OpenDocument::FromDataBase(boss->GetDataBase()) : nullptr;
}

class HostPDFExportProvider : public CPMUnknown<IExportProvider> {
public:
    explicit HostPDFExportProvider(IPMUnknown* boss) : CPMUnknown<IExportProvider>(boss) {}

    // Accepts only when an open document stands behind the document and the format's platform
    // string is one of the two PDF format names.
    bool16 CanExport(IDocument* document, IPMUnknown*, const PMString& formatName) override {
        return OpenDocumentOf(document) && pagehost::IsPdfFormat(formatName.GetPlatformString())
                   ? kTrue
                   : kFalse;
    }

    // The second IPMUnknown and the final int32 are not used. A missing host or document throws
    // before anything is written. Any std::exception from ExportPdf is reported to Diagnostics and
    // then rethrown by throw; unchanged, so callers still see its own type, such as
    // std::system_error from writing the file.
    void ExportDocument(const IDFile& file, IDocument* document, IPMUnknown*,
                        const PMString& formatName, int32) override {
        auto* host = pagehost::Host::Current();
        const pagehost::OpenDocument* open = OpenDocumentOf(document);
        if (!host || !open)
            throw std::runtime_error("PDF export: no open document to export");
        try {
            pagehost::ExportPdf(*open, pagehost::PdfExportSettings::Of(*host),
                                formatName.GetPlatformString(), file.GetPosixPath());
        } catch (const std::exception& e) {
            pagehost::Diagnostics::Instance().Report(e.what());
            throw;
        }
    }
};

// Declines every format, so a caller that checks CanExport first never reaches ExportDocument. If
// one does, it throws std::logic_error.
class HostRefusingExportProvider : public CPMUnknown<IExportProvider> {
public:
    explicit HostRefusingExportProvider(IPMUnknown* boss) : CPMUnknown<IExportProvider>(boss) {}
    bool16 CanExport(IDocument*, IPMUnknown*, const PMString&) override { return kFalse; }
    void ExportDocument(const IDFile&, IDocument*, IPMUnknown*, const PMString&, int32) override {
        throw std::logic_error("the refusing export provider was asked to export");
    }
};

class HostThrowingExportProvider : public CPMUnknown<IExportProvider> {
public:
    explicit HostThrowingExportProvider(IPMUnknown* boss) : CPMUnknown<IExportProvider>(boss) {}
    // Throws only when the throws switch holds 2. With any other value it accepts every format, so
    // ExportDocument is reached and throws there instead.
    bool16 CanExport(IDocument*, IPMUnknown*, const PMString&) override {
        if (FaultSwitches::Instance().Value(faults::kExportProviderThrows) == 2)
            throw std::runtime_error("export provider fault: thrown while asked about the format");
        return kTrue;
    }
    void ExportDocument(const IDFile&, IDocument*, IPMUnknown*, const PMString&, int32) override {
        throw std::runtime_error("export provider fault: thrown while exporting");
    }
};

}  // namespace

CREATE_PMINTERFACE(HostExportService, kHostExportServiceImpl)
CREATE_PMINTERFACE(HostPDFExportProvider, kHostPDFExportProviderImpl)
CREATE_PMINTERFACE(HostRefusingExportProvider, kHostRefusingExportProviderImpl)
CREATE_PMINTERFACE(HostThrowingExportProvider, kHostThrowingExportProviderImpl)

namespace {

// Rebuilds the registry's provider list for the export service. Refusing providers come first,
// then throwing ones, each only while its switch is on. The rest follow in their old order, with
// those two classes dropped, and the host's PDF provider dropped too while no-export-provider is
// on. Example: [PDF, Refusing, Throwing, Other] with only refuses on becomes [Refusing, PDF,
// Other].
void ApplyExportFaults(std::vector<pagehost::ServiceProviderInfo>& providers) {
    auto& switches = FaultSwitches::Instance();
    const bool refuses = switches.IsOn(faults::kExportProviderRefuses);
    const bool throws = switches.IsOn(faults::kExportProviderThrows);
    const bool noHostProvider = switches.IsOn(faults::kNoExportProvider);
    std::vector<pagehost::ServiceProviderInfo> view;
    // Copies every provider of class cls, so several entries registered for one class all appear,
    // in their old order.
    auto take = [&](ClassID cls) {
        for (const auto& provider : providers) {
            if (provider.cls == cls)
                view.push_back(provider);
        }
    };
    if (refuses)
        take(kRefusingExportProviderBoss);
    if (throws)
        take(kThrowingExportProviderBoss);
    for (const auto& provider : providers) {
        const ClassID cls = provider.cls;
        if (cls == kRefusingExportProviderBoss || cls == kThrowingExportProviderBoss)
            continue;
        if (cls == kPDFExportProviderBoss && noHostProvider)
            continue;
        view.push_back(provider);
    }
    // Replaces the caller's list. With no switch on, this only removes the refusing and throwing
    // providers.
    providers = std::move(view);
}

// Ties ApplyExportFaults to kExportProviderService when this file's statics are initialised.
const pagehost::ServiceRegistry::FilterRegistrar gExportFilter(kExportProviderService,
                                                               ApplyExportFaults);

}  // namespace
