// Tools: the session's current tool. The selection tool is current when the
// host starts; the tool utility makes another one current, unless the
// fault switch "tool-refuses:0x…" makes that tool refuse. Host thread only;
// ends with the host.
#pragma once

#include "HostIDs.h"

namespace pagehost {

class Host;

class Tools {
public:
    static Tools& Of(Host& host);

    // Whether the host has a tool of `toolClass`.
    static bool IsTool(ClassID toolClass);

    ClassID Current() const { return fCurrent; }
    // False, changing nothing, for an unknown tool or one that refuses.
    bool MakeCurrent(ClassID toolClass);

private:
    ClassID fCurrent = kPointerToolBoss;
};

}  // namespace pagehost
