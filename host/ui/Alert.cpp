// Modal alerts: reported as a host message ("pagehost: alert: TEXT"),
// recorded, and answered with the default button at once.
#include "CAlert.h"

#include "core/Diagnostics.h"
#include "ui/AlertRecorder.h"

namespace pagehost {

AlertRecorder& AlertRecorder::Instance() {
    static AlertRecorder recorder;
    return recorder;
}

std::vector<std::string> AlertRecorder::Messages() const {
    std::vector<std::string> messages;
    for (const RecordedAlert& alert : fAlerts)
        messages.push_back(alert.message);
    return messages;
}

}  // namespace pagehost

int16 CAlert::ModalAlert(const PMString& message, const PMString& button1, const PMString& button2,
                         const PMString& button3, int16 defaultButton, int16 cancelButton) {
    // Translatable texts show what the plug-ins' string tables hold for them.
    auto shown = [](const PMString& text) {
        PMString copy(text);
        copy.Translate();
        return copy.GetPlatformString();
    };
    pagehost::RecordedAlert alert;
    alert.message = shown(message);
    for (const PMString* button : {&button1, &button2, &button3}) {
        if (!button->IsEmpty())
            alert.buttons.push_back(shown(*button));
    }
    alert.defaultButton = defaultButton;
    pagehost::Diagnostics::Instance().Report("alert: " + alert.message);
    pagehost::AlertRecorder::Instance().Record(std::move(alert));
    return defaultButton;
}
