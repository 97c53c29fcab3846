// The host's base classes of dialog controllers and observers: they reach
// the dialog that holds their boss.
#include "CDialogController.h"
#include "CDialogObserver.h"
#include "core/Diagnostics.h"
#include "ui/Dialog.h"

namespace {

// Shared guard for the controller accessors. It finds the dialog holding this boss and rejects any
// panel, because a host dialog has one flat widget list. Each rejection is reported under the
// caller's name, and the accessor then does nothing or returns a default.
pagehost::HostDialog* DialogOf(const IPMUnknown* face, IControlView* panel, const char* call) {
    pagehost::HostDialog* dialog = pagehost::HostDialog::Of(face);
    if (!dialog) {
        pagehost::Diagnostics::Instance().Report(std::string(call) +
                                                 ": the controller belongs to no dialog");
        return nullptr;
    }
    if (panel) {
        pagehost::Diagnostics::Instance().Report(std::string(call) +
                                                 ": the host's dialogs have no sub-panels");
        return nullptr;
    }
    return dialog;
}

}  // namespace

CDialogController::~CDialogController() = default;

// The default hooks initialize nothing, accept every field (kInvalidWidgetID means nothing
// refused) and apply nothing. Subclasses may override them.
void CDialogController::InitializeDialogFields(IActiveContext*) {}

WidgetID CDialogController::ValidateDialogFields(IActiveContext*) {
    return kInvalidWidgetID;
}

void CDialogController::ApplyDialogFields(IActiveContext*, const WidgetID&) {}

void CDialogController::SetTextControlData(const WidgetID& widget, const PMString& text,
                                           IControlView* panel, bool16, bool16) {
    if (auto* dialog = DialogOf(this, panel, "SetTextControlData"))
        dialog->SetText(widget, text);
}

PMString CDialogController::GetTextControlData(const WidgetID& widget, IControlView* panel) {
    auto* dialog = DialogOf(this, panel, "GetTextControlData");
    return dialog ? dialog->GetText(widget) : PMString();
}

// Maps the boolean to selected or unselected and forwards it. The invalidate and notify flags are
// passed on, but the tri-state version ignores them.
void CDialogController::SetTriStateControlData(const WidgetID& widget, bool16 selected,
                                               IControlView* panel, bool16 invalidate,
                                               bool16 notifyOfChange) {
    SetTriStateControlData(
        widget, selected ? ITriStateControlData::kSelected : ITriStateControlData::kUnselected,
        panel, invalidate, notifyOfChange);
}

void CDialogController::SetTriStateControlData(const WidgetID& widget,
                                               ITriStateControlData::TriState state,
                                               IControlView* panel, bool16, bool16) {
    if (auto* dialog = DialogOf(this, panel, "SetTriStateControlData"))
        dialog->SetState(widget, state);
}

// Answers kUnselected when the dialog or the check box cannot be found.
ITriStateControlData::TriState CDialogController::GetTriStateControlData(const WidgetID& widget,
                                                                         IControlView* panel) {
    auto* dialog = DialogOf(this, panel, "GetTriStateControlData");
    return dialog ? dialog->GetState(widget) : ITriStateControlData::kUnselected;
}

CDialogObserver::~CDialogObserver() = default;

// Reacts only to the press messages HostDialog::Press sends: kTrueStateMessage on IID_IDIALOG with
// a non-null pointer to a WidgetID. OK goes to Confirm, which may leave the dialog open on a
// refusal. Cancel closes the dialog, and any other button is ignored.
void CDialogObserver::Update(const ClassID& theChange, ISubject*, const PMIID& protocol,
                             void* changedBy) {
    if (theChange != kTrueStateMessage || protocol != IID_IDIALOG || !changedBy)
        return;
    pagehost::HostDialog* dialog = pagehost::HostDialog::Of(this);
    if (!dialog)
        return;
    const WidgetID button = *static_cast<const WidgetID*>(changedBy);
    if (button == kOKButtonWidgetID)
        dialog->Confirm();
    else if (button == kCancelButton_WidgetID)
        dialog->Close();
}

// HostDialog::Open and Close call AutoAttach and AutoDetach. Both find the dialog through the boss
// and do nothing when the boss belongs to no dialog.
void CDialogObserver::AutoAttach() {
    if (auto* dialog = pagehost::HostDialog::Of(this))
        dialog->Attach(this);
}

void CDialogObserver::AutoDetach() {
    if (auto* dialog = pagehost::HostDialog::Of(this))
        dialog->Detach(this);
}
