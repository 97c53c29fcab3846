// AcquireWaitCursor: the host's wait cursor shows from construction to
// destruction. The host counts how often it is shown now and in all; on a
// terminal, pagehost shows a spinner on standard error while it is up.
#pragma once

#include "PMTypes.h"

class PAGEHOST_EXPORT AcquireWaitCursor {
public:
    AcquireWaitCursor();
    ~AcquireWaitCursor();
    AcquireWaitCursor(const AcquireWaitCursor&) = delete;
    AcquireWaitCursor& operator=(const AcquireWaitCursor&) = delete;

    // How many wait cursors are up now, and how many were ever shown.
    static int32 ShownNow();
    static int32 ShownInAll();
};
