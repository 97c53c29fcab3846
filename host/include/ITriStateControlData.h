// The states of a check box. The stand-in host's check boxes live inside its
// dialogs; a dialog's controller reads and sets them through
// CDialogController's tri-state calls.
#pragma once

class ITriStateControlData {
public:
    enum TriState { kUnselected = 0, kUnknown = 1, kSelected = 2 };
};
