#include "core/Diagnostics.h"

#include <cstdio>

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
    StatusLine::Clear();
    std::fprintf(stderr, "pagehost: %s\n", text.c_str());
}

}  // namespace pagehost
