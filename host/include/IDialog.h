// IDialog: a dialog that the dialog manager built from a plug-in's view
// resource. It belongs to the host: whoever asked for it holds no reference.
#pragma once

#include "HostIDs.h"
#include "IPMUnknown.h"

class IDialog : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IDIALOG;

    enum DialogType { kModeless = 0, kMovableModal = 1 };

    // Shows the dialog. Its controller fills the widgets, then the host's
    // user answers it (edits, then OK or Cancel) before Open returns; on OK
    // the controller validates and applies the fields.
    virtual void Open(IPMUnknown* openArg = nullptr) = 0;
    // Closes the dialog without applying anything.
    virtual void Close() = 0;
    virtual bool16 IsOpen() const = 0;
};
