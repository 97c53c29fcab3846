// The active context the host hands to action components and dialog
// controllers: the front document of the moment.
#pragma once

#include "IActiveContext.h"
#include "IDocument.h"
#include "InterfacePtr.h"

namespace pagehost {

class Host;

// A context whose document is the host's front document (none when no
// document is open). One reference for the caller.
InterfacePtr<IActiveContext> MakeActiveContext(Host& host);
// A context with the given document (may be null).
InterfacePtr<IActiveContext> MakeActiveContext(IDocument* document);

}  // namespace pagehost
