// The options dialog and the About alert.
#include "CAlert.h"
#include "IDialog.h"
#include "IDialogMgr.h"
#include "ISession.h"
#include "InterfacePtr.h"
#include "MLocaleSetting.h"
#include "RsrcSpec.h"
#include "shell/QEX5PRVActionComponent.h"
#include "shell/QEX5PRVID.h"

namespace {

// The options dialog's view resource.
constexpr RsrcID kQEX5PRVDialogResourceID = 50;

}  // namespace

void QEX5PRVActionComponent::DoDialog() {
    InterfacePtr<IApplication> app(query_application());
    if (!app) {
        return;
    }
    InterfacePtr<IDialogMgr> dialogMgr(app, UseDefaultIID());
    if (!dialogMgr) {
        return;
    }
    RsrcSpec dialogSpec(MLocaleSetting::GetLocale(), kQEX5PRVPluginID, kViewRsrcType,
                        kQEX5PRVDialogResourceID, kTrue);
    // The dialog belongs to the host once it is made.
    IDialog* dialog = dialogMgr->CreateNewDialog(dialogSpec, IDialog::kMovableModal, kTrue, kTrue);
    if (dialog) {
        dialog->Open(nullptr);
    }
}

void QEX5PRVActionComponent::DoAbout() {
    PMString about(kQEX5PRVAboutBoxStringKey);
    about.SetTranslatable(kTrue);
    PMString ok("OK");
    ok.SetTranslatable(kTrue);
    CAlert::ModalAlert(about, ok, kNullString, kNullString, 1, 1);
}
