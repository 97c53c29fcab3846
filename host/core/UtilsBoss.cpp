/*
 * Asks the current host's utilities boss for an interface; a missing host, boss or interface gives
 * null.
 */
#include "UtilsBoss.h"

#include "IPMUnknown.h"
#include "core/Host.h"

IPMUnknown* UtilsBoss::QueryUtils(PMIID iid) {
    auto* host = pagehost::Host::Current();
    IPMUnknown* utils = host ? host->UtilsBoss() : nullptr;
    return utils ? utils->QueryInterface(iid) : nullptr;
}
