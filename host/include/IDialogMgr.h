// IDialogMgr: builds dialogs from the view resources of the plug-ins. It
// lives on the application boss.
#pragma once

#include "HostIDs.h"
#include "IDialog.h"
#include "IPMUnknown.h"
#include "RsrcSpec.h"

class IDialogMgr : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IDIALOGMGR;

    // Builds the dialog of the view resource `rsrcSpec` names: its widgets from
    // the view, its controller and observer from the boss class the view
    // names. The dialog belongs to the host (no reference is added for the
    // caller) and lives until the host replaces it or ends. Null, reported,
    // when there is no such view or its class lacks a controller or an
    // observer.
    virtual IDialog* CreateNewDialog(const RsrcSpec& rsrcSpec, IDialog::DialogType type,
                                     bool16 centered = kTrue, bool16 visible = kTrue) = 0;
};
