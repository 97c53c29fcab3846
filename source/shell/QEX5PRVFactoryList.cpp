// Keeps the linker from dropping the factory records: the SDK's PlugIn calls
// DontDeadStrip when the plug-in unloads, and gFalse is never set, so the
// accessors are referenced but never run.
#include "shell/QEX5PRVFactoryList.h"

bool gFalse = false;

void DontDeadStrip() {
    if (gFalse) {
        // Action component, dialog controller, dialog observer, responder,
        // service provider, then the preferences.
        GetkQEX5PRVActionComponentImpl_InterfaceFactory();
        GetkQEX5PRVDialogControllerImpl_InterfaceFactory();
        GetkQEX5PRVDialogObserverImpl_InterfaceFactory();
        GetkQEX5PRVResponderImpl_InterfaceFactory();
        GetkQEX5PRVServiceProviderImpl_InterfaceFactory();
        GetkQEX5PRVPreferencesImpl_InterfaceFactory();
    }
}
