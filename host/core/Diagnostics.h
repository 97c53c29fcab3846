// The host's own messages to the user: printed on standard error as
// "pagehost: TEXT" and kept, so tests can read what the host reported.
#pragma once

#include <string>
#include <vector>

namespace pagehost {

class Diagnostics {
public:
    static Diagnostics& Instance();

    void Report(const std::string& text);
    const std::vector<std::string>& Messages() const { return fMessages; }
    void Clear() { fMessages.clear(); }
    // Tests silence standard error; the messages are still kept.
    void SetQuiet(bool quiet) { fQuiet = quiet; }

private:
    std::vector<std::string> fMessages;
    bool fQuiet = false;
};

}  // namespace pagehost
