#include "core/Diagnostics.h"

#include "core/StatusLine.h"

namespace pagehost {

Diagnostics& Diagnostics::Instance() {
    static Diagnostics diagnostics;
    return diagnostics;
}

void Diagnostics::Report(const std::string& text) {
    fMessages.push_back(text);
    if (fQuiet)
        return;
    // A message never lands in the middle of the status line.
    StatusLine::PrintAbove("pagehost: " + text);
}

}  // namespace pagehost
