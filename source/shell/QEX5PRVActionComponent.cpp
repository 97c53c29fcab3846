/*
 * Implements the plug-in's action component. DoAction dispatches the three action IDs, and
 * UpdateActionStates sets only the save-without-preview entry from the front document before
 * calling add_shortcut; both find that document through query_front_document. The
 * save-without-preview path raises the shared m_save_wo_preview flag only around the host's save
 * call, so the responder sees true during that save and false at any other time.
 */
#include "shell/QEX5PRVActionComponent.h"

#include <new>

#include "IActionStateList.h"
#include "IActiveContext.h"
#include "IDocument.h"
#include "IDocumentSaveUtils.h"
#include "ISession.h"
#include "InterfaceFactory.h"
#include "InterfacePtr.h"
#include "UtilsBoss.h"
#include "shell/QEX5PRVID.h"

namespace {

// The front document of the context, with a reference for the caller; null
// when the context has none.
IDocument* query_front_document(IActiveContext* ac) {
    if (!ac) {
        return nullptr;
    }
    IDocument* frontDoc = ac->GetContextDocument();
    if (!frontDoc) {
        return nullptr;
    }
    // Querying IDocument from the context's pointer adds a reference, and forget hands that
    // reference to the caller's InterfacePtr instead of releasing it here.
    InterfacePtr<IDocument> document(frontDoc, UseDefaultIID());
    return document.forget();
}

// Has the host save the front document while the responder knows that the
// save builds no description. The flag is cleared however the save ends,
// so a failed save never leaves later saves without their description.
void save_without_preview(IActiveContext* ac) {
    InterfacePtr<IDocument> document(query_front_document(ac));
    if (!document) {
        return;
    }
    QEX5PRVActionComponent::m_save_wo_preview = true;
    {
        InterfacePtr<IDocumentSaveUtils> saveUtils(
            static_cast<IDocumentSaveUtils*>(UtilsBoss::QueryUtils(IID_IDOCUMENTSAVEUTILS)));
        if (saveUtils) {
            // Without the save utilities nothing is saved, yet the flag still drops back to false
            // below.
            saveUtils->DoSave(document);
        }
    }
    QEX5PRVActionComponent::m_save_wo_preview = false;
}

}  // namespace

QEX5PRVActionComponent::QEX5PRVActionComponent(IPMUnknown* boss) : CActionComponent(boss) {}

QEX5PRVActionComponent::~QEX5PRVActionComponent() {}

void QEX5PRVActionComponent::DoAction(IActiveContext* ac, ActionID actionID, SysPoint mousePoint,
                                      IPMUnknown* widget) {
    switch (actionID.Get()) {
        case kQEX5PRVSaveWithoutPreviewActionID.Get():
            save_without_preview(ac);
            break;
        case kQEX5PRVDialogActionID.Get():
            DoDialog();
            break;
        case kQEX5PRVAboutActionID.Get():
            DoAbout();
            break;
        default:
            break;
    }
}

void QEX5PRVActionComponent::UpdateActionStates(IActiveContext* ac, IActionStateList* listToUpdate,
                                                SysPoint mousePoint, IPMUnknown* widget) {
    // A read-only document and a missing one both give kFalse, so the entry is disabled for
    // either.
    const bool16 enabled = IsActiveDocumentExist(ac);
    if (listToUpdate) {
        for (int32 i = 0; i < listToUpdate->Length(); ++i) {
            if (listToUpdate->GetNthAction(i) == kQEX5PRVSaveWithoutPreviewActionID) {
                listToUpdate->SetNthActionState(i, enabled
                                                       ? IActionStateList::kEnabledAction
                                                       : IActionStateList::kDisabled_Unselected);
                // Only the first matching entry is set; the loop stops there.
                break;
            }
        }
    }
    // Runs on every state update, but add_shortcut returns early once the action has any shortcut,
    // so repeated calls add nothing.
    add_shortcut();
}

bool16 QEX5PRVActionComponent::IsActiveDocumentExist(IActiveContext* ac) {
    InterfacePtr<IDocument> document(query_front_document(ac));
    if (!document) {
        return kFalse;
    }
    return document->IsWritable() != 0 ? kTrue : kFalse;
}

// ---- Factory record -----------------------------------------------------------

CREATE_PMINTERFACE(QEX5PRVActionComponent, kQEX5PRVActionComponentImpl)

IApplication* QEX5PRVActionComponent::query_application() {
    ISession* session = GetExecutionContextSession();
    if (!session) {
        return nullptr;
    }
    // The reference from QueryApplication passes to the caller, which adopts it in an
    // InterfacePtr.
    return session->QueryApplication();
}
