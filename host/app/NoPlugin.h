// What the listing commands say when no plug-in is loaded: that none is, and
// how to load one, with a library that this pagehost was built beside when
// there is one.
#pragma once

#include <string>

namespace pagehost {
class Host;
}

namespace pagehost::app {

// True (after telling the user on standard error) when `host` runs without
// plug-ins; `nothing` says what is therefore missing ("no menu items").
bool NoPluginLoaded(Host& host, const std::string& nothing, const std::string& command);

}  // namespace pagehost::app
