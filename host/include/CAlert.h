// CAlert: the host's modal alerts. The stand-in host has no windows: an
// alert is printed on standard error as "pagehost: alert: TEXT" (unless the
// host's messages are quiet), recorded for tests, and answered at once with
// its default button.
#pragma once

#include "PMString.h"
#include "PMTypes.h"

class PAGEHOST_EXPORT CAlert {
public:
    // Shows `message` with up to three buttons (an empty text is no button)
    // and answers the number of the button pressed: `defaultButton`.
    static int16 ModalAlert(const PMString& message, const PMString& button1,
                            const PMString& button2, const PMString& button3, int16 defaultButton,
                            int16 cancelButton);
};
