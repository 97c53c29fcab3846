// The document-save utility on the utilities boss: File > Save for an open
// document, through the document service, so the responders get the save
// signals during the call. A save that fails is reported, answered with
// kFailure and noted with the action manager as failed host work.
#include <new>

#include "BossUtils.h"
#include "CPMUnknown.h"
#include "HostIDs.h"
#include "IDocument.h"
#include "IDocumentSaveUtils.h"
#include "InterfaceFactory.h"
#include "core/Diagnostics.h"
#include "core/Host.h"
#include "core/HostImplementationIDs.h"
#include "document/DocumentService.h"
#include "ui/ActionManager.h"

namespace {

class HostDocumentSaveUtils : public CPMUnknown<IDocumentSaveUtils> {
public:
    explicit HostDocumentSaveUtils(IPMUnknown* boss) : CPMUnknown<IDocumentSaveUtils>(boss) {}

    ErrorCode DoSave(IDocument* document) override {
        auto* host = pagehost::Host::Current();
        pagehost::OpenDocument* open =
            document ? pagehost::OpenDocument::FromDataBase(::GetDataBase(document)) : nullptr;
        if (!host || !open) {
            pagehost::Diagnostics::Instance().Report("save: that is not an open document");
            if (host)
                pagehost::ActionManager::Of(*host).NoteFailedWork();
            return kFailure;
        }
        try {
            pagehost::DocumentService::Of(*host).Save(*open);
        } catch (const std::exception& e) {
            // The write is atomic: the file on disk is the one before the save.
            pagehost::Diagnostics::Instance().Report(std::string("save failed: ") + e.what());
            // The caller, an action's component, may well not look at the
            // answer; the command that performed the action must still fail.
            pagehost::ActionManager::Of(*host).NoteFailedWork();
            return kFailure;
        }
        return kSuccess;
    }
};

}  // namespace

CREATE_PMINTERFACE(HostDocumentSaveUtils, kHostDocumentSaveUtilsImpl)
