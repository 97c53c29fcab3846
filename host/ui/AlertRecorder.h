// AlertRecorder: every modal alert the host showed in this process, in
// order, with its buttons, so tests can read what the user was told. Host
// thread only.
#pragma once

#include <string>
#include <vector>

namespace pagehost {

struct RecordedAlert {
    std::string message;
    std::vector<std::string> buttons;  // the non-empty button texts, in order
    int defaultButton = 0;
};

class AlertRecorder {
public:
    static AlertRecorder& Instance();

    void Record(RecordedAlert alert) { fAlerts.push_back(std::move(alert)); }
    const std::vector<RecordedAlert>& Alerts() const { return fAlerts; }
    // The messages alone, in order.
    std::vector<std::string> Messages() const;
    void Clear() { fAlerts.clear(); }

private:
    std::vector<RecordedAlert> fAlerts;
};

}  // namespace pagehost
