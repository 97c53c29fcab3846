// The dialogs of a host session: the dialog manager (IDialogMgr on the
// application boss) builds them here, and the "user" who answers them is
// chosen here: whoever a command installed (DialogUsers.h), else someone at
// the terminal when standard input is one, else nobody (the dialog is then
// cancelled, with a message). Dialogs are plug-in objects: they go before
// the plug-ins unload. Host thread only.
#pragma once

#include <memory>
#include <vector>

#include "IDialog.h"
#include "InterfacePtr.h"
#include "RsrcSpec.h"

namespace pagehost {

class Host;
class HostDialog;

// Answers an open dialog: reads and edits its fields, presses its buttons.
class DialogUser {
public:
    virtual ~DialogUser() = default;
    virtual void Answer(HostDialog& dialog) = 0;
};

class DialogService {
public:
    // The service of the running host (made on first use).
    static DialogService& Of(Host& host);
    explicit DialogService(Host& host);
    ~DialogService();

    // Builds the dialog of the view `rsrcSpec` names; null, reported, when there
    // is none or its class is no dialog. Dialogs that are closed are dropped
    // first. The service keeps the dialog.
    IDialog* Create(const RsrcSpec& rsrcSpec);

    DialogUser& User();
    // `user` answers the dialogs from now on (not owned); null: the default.
    void SetUser(DialogUser* user) { fUser = user; }

    // Called by a dialog as it opens.
    void NoteOpened(HostDialog* dialog);
    int32 OpenedCount() const { return fOpened; }
    // The dialog that opened last, while the service keeps it.
    HostDialog* LastOpened() const { return fLastOpened; }

private:
    Host& fHost;
    std::vector<InterfacePtr<IDialog>> fDialogs;
    DialogUser* fUser = nullptr;
    std::unique_ptr<DialogUser> fTerminal;
    std::unique_ptr<DialogUser> fNobody;
    int32 fOpened = 0;
    HostDialog* fLastOpened = nullptr;
};

// Installs a user for the life of the object.
class ScopedDialogUser {
public:
    ScopedDialogUser(Host& host, DialogUser& user);
    ~ScopedDialogUser();
    ScopedDialogUser(const ScopedDialogUser&) = delete;
    ScopedDialogUser& operator=(const ScopedDialogUser&) = delete;

private:
    Host& fHost;
};

}  // namespace pagehost
