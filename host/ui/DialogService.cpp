/*
 * Keeps one DialogService per host, made lazily. Create resolves a resource spec to a view and
 * requires the view's class to offer both a dialog controller and an observer. It then creates a
 * free boss, wraps it in a HostDialog and keeps it, dropping closed dialogs first. User picks the
 * installed user, else a terminal user, else nobody. HostDialogMgr routes
 * IDialogMgr::CreateNewDialog into Create, and ScopedDialogUser installs a user for a scope.
 */
#include "ui/DialogService.h"

#include <unistd.h>

#include <algorithm>
#include <iostream>
#include <new>

#include "CPMUnknown.h"
#include "IDialogMgr.h"
#include "InterfaceFactory.h"
#include "core/Boss.h"
#include "core/Diagnostics.h"
#include "core/Host.h"
#include "core/HostError.h"
#include "core/HostImplementationIDs.h"
#include "core/HostService.h"
#include "core/ObjectModel.h"
#include "ui/Dialog.h"
#include "ui/DialogUsers.h"
#include "ui/UiResources.h"

namespace pagehost {

namespace {
HostService<DialogService> gService;
}

DialogService& DialogService::Of(Host& host) {
    // The factory runs only when this host has no service yet.
    return gService.Get(host, [&] { return std::make_unique<DialogService>(host); });
}

DialogService::DialogService(Host& host)
    : fHost(host),
      fTerminal(std::make_unique<TerminalDialogUser>(std::cin, std::cout)),
      fNobody(std::make_unique<NobodyDialogUser>()) {}

DialogService::~DialogService() = default;

DialogUser& DialogService::User() {
    if (fUser)
        return *fUser;
    // The check runs on each call, so with standard input redirected the nobody user answers and
    // cancels every dialog.
    return ::isatty(STDIN_FILENO) ? *fTerminal : *fNobody;
}

void DialogService::NoteOpened(HostDialog* dialog) {
    ++fOpened;
    fLastOpened = dialog;
}

IDialog* DialogService::Create(const RsrcSpec& rsrcSpec) {
    const ViewDef* view = nullptr;
    // FindView may throw HostError. Create reports the error and returns null.
    try {
        view = UiResources::Of(fHost).FindView(rsrcSpec.GetPluginID(), rsrcSpec.GetType(),
                                               rsrcSpec.GetRsrcID());
    } catch (const HostError& e) {
        Diagnostics::Instance().Report(e.what());
        return nullptr;
    }
    const std::string name = FourCharCode(rsrcSpec.GetType()) + " " +
                             std::to_string(rsrcSpec.GetRsrcID()) + " of plug-in " +
                             HexID(rsrcSpec.GetPluginID().Get());
    if (!view) {
        Diagnostics::Instance().Report("no dialog: there is no view resource " + name);
        return nullptr;
    }
    const auto& model = ObjectModel::Instance();
    // Both interfaces are needed. The controller fills and validates the fields, and the observer
    // turns a press into Confirm or Close; without an observer, OK would never apply anything.
    for (PMIID needed : {IID_IDIALOGCONTROLLER, IID_IOBSERVER}) {
        if (!model.HasInterface(view->cls, needed)) {
            Diagnostics::Instance().Report(
                "no dialog: the class " + HexID(view->cls.Get()) + " of the view resource " + name +
                " lacks " +
                (needed == IID_IDIALOGCONTROLLER ? "a dialog controller" : "an observer"));
            return nullptr;
        }
    }
    Boss* boss = model.CreateFreeBoss(view->cls);
    if (!boss) {
        Diagnostics::Instance().Report("no dialog: the class " + HexID(view->cls.Get()) +
                                       " of the view resource " + name + " is not registered");
        return nullptr;
    }
    // Drops closed dialogs and keeps open ones. If the dropped dialog is fLastOpened, that pointer
    // is cleared so it never points at a released dialog.
    fDialogs.erase(std::remove_if(fDialogs.begin(), fDialogs.end(),
                                  [this](const InterfacePtr<IDialog>& d) {
                                      if (d->IsOpen())
                                          return false;
                                      if (d.get() == fLastOpened)
                                          fLastOpened = nullptr;
                                      return true;
                                  }),
                   fDialogs.end());
    // The HostDialog adopts the boss's one reference; the service holds the dialog.
    fDialogs.emplace_back(new HostDialog(*view, boss));
    return fDialogs.back().get();
}

ScopedDialogUser::ScopedDialogUser(Host& host, DialogUser& user) : fHost(host) {
    DialogService::Of(host).SetUser(&user);
}

ScopedDialogUser::~ScopedDialogUser() {
    // Resets to the default user, not to any user installed earlier, so nested scopes do not
    // restore the outer user.
    DialogService::Of(fHost).SetUser(nullptr);
}

}  // namespace pagehost

// ---- The dialog manager on the application boss ------------------------------

namespace {

class HostDialogMgr : public CPMUnknown<IDialogMgr> {
public:
    explicit HostDialogMgr(IPMUnknown* boss) : CPMUnknown<IDialogMgr>(boss) {}

    // The dialog type and flags are ignored. Without a current host there is no dialog.
    IDialog* CreateNewDialog(const RsrcSpec& rsrcSpec, IDialog::DialogType, bool16,
                             bool16) override {
        auto* host = pagehost::Host::Current();
        return host ? pagehost::DialogService::Of(*host).Create(rsrcSpec) : nullptr;
    }
};

}  // namespace

CREATE_PMINTERFACE(HostDialogMgr, kHostDialogMgrImpl)
