#include "core/Diagnostics.h"

#include <cstdio>

namespace pagehost {

Diagnostics& Diagnostics::Instance() {
    static Diagnostics diagnostics;
    return diagnostics;
}

void Diagnostics::Report(const std::string& text) {
    fMessages.push_back(text);
    if (!fQuiet)
        std::fprintf(stderr, "pagehost: %s\n", text.c_str());
}

}  // namespace pagehost
