#include "document/DocumentService.h"

#include <algorithm>
#include <optional>

#include "HostIDs.h"
#include "core/Host.h"
#include "core/HostError.h"
#include "core/HostService.h"
#include "core/KeptFile.h"
#include "core/SignalManager.h"
#include "format/DocumentError.h"

namespace pagehost {

namespace {
HostService<DocumentService> gService;
}

DocumentService& DocumentService::Of(Host& host) {
    // The documents hold plug-in objects: they go before the plug-ins.
    return gService.Get(
        host, [&] { return std::make_unique<DocumentService>(host); },
        [](DocumentService& service) { service.CloseAll(); });
}

void DocumentService::Signal(ServiceID service, OpenDocument& document) {
    if (!fHost.Started())
        return;
    DeliverDocumentSignal(fHost.Services(), service, document.DocumentRef(),
                          PMString(document.File().string().c_str()));
}

OpenDocument& DocumentService::Open(const std::filesystem::path& file, bool signals) {
    return Adopt(OpenDocument::Open(file), signals);
}

OpenDocument& DocumentService::Adopt(std::unique_ptr<OpenDocument> document, bool signals) {
    fDocuments.push_back(std::move(document));
    OpenDocument& doc = *fDocuments.back();
    if (signals)
        Signal(kAfterOpenDocSignalResponderService, doc);
    return doc;
}

void DocumentService::Save(OpenDocument& document, SaveMode mode,
                           const std::filesystem::path& target) {
    ServiceID before = kBeforeSaveDocSignalResponderService;
    ServiceID after = kAfterSaveDocSignalResponderService;
    std::filesystem::path file = document.File();
    if (mode != SaveMode::Save) {
        if (target.empty())
            throw HostError("save as and save a copy need a target file");
        file = target;
        before = mode == SaveMode::SaveAs ? kBeforeSaveAsDocSignalResponderService
                                          : kBeforeSaveACopyDocSignalResponderService;
        after = mode == SaveMode::SaveAs ? kAfterSaveAsDocSignalResponderService
                                         : kAfterSaveACopyDocSignalResponderService;
    }
    Signal(before, document);
    // A save as or a save a copy that fails leaves its file as it was, gone
    // if it was not there: the first write makes it, and the second may
    // fail. (Keeping the old file of a plain save would move the change time
    // of the file the document was read from, and so cost the copy of an
    // unchanged document; a plain save whose second write fails leaves the
    // first, the document as it stands, whole, as a crash there would.)
    std::optional<KeptFile> kept;
    if (mode != SaveMode::Save)
        kept.emplace(file);
    const std::filesystem::path previous = document.File();
    try {
        document.WriteTo(file);
        if (kept)
            kept->Written();
        if (mode == SaveMode::SaveAs)
            document.SetFile(file);
        const std::uint64_t revision = document.Metadata().XmpRevision();
        Signal(after, document);
        if (document.Metadata().XmpRevision() != revision)
            document.WriteTo(file);
    } catch (...) {
        if (kept)
            kept->Restore();
        document.SetFile(previous);
        throw;
    }
    document.DB().SetModified(false);
}

void DocumentService::Close(OpenDocument& document, bool signals) {
    if (signals)
        Signal(kBeforeCloseDocSignalResponderService, document);
    auto it = std::find_if(fDocuments.begin(), fDocuments.end(),
                           [&](const auto& d) { return d.get() == &document; });
    if (it == fDocuments.end())
        return;
    std::unique_ptr<OpenDocument> closing = std::move(*it);
    fDocuments.erase(it);
    // After-close names a document that is gone; responders get its file only.
    if (signals && fHost.Started()) {
        DeliverDocumentSignal(fHost.Services(), kAfterCloseDocSignalResponderService, UIDRef::gNull,
                              PMString(closing->File().string().c_str()));
    }
}

void DocumentService::CloseAll() {
    while (!fDocuments.empty())
        fDocuments.pop_back();
}

}  // namespace pagehost
