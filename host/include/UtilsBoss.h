// The host's utility interfaces, handed out by interface ID.
#pragma once

#include "IDType.h"
#include "PMTypes.h"

class IPMUnknown;

class PAGEHOST_EXPORT UtilsBoss {
public:
    // The utility interface `iid` with a reference added, or null.
    static IPMUnknown* QueryUtils(PMIID iid);
};
