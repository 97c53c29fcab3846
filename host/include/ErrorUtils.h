// ErrorUtils: the session's global error code. A command or a plug-in sets
// it to tell the enclosing command sequence that the sequence failed; the
// end of the outermost sequence reads it, restores what the sequence
// changed, and clears it.
#pragma once

#include "PMTypes.h"

class IPMUnknown;
class PMString;

class PAGEHOST_EXPORT ErrorUtils {
public:
    // Sets the global error code (kSuccess clears it). The message, the
    // object the error is about and the second message are kept for the
    // command log; all may be null.
    static void PMSetGlobalErrorCode(ErrorCode code, const PMString* message = nullptr,
                                     IPMUnknown* object = nullptr,
                                     const PMString* message2 = nullptr);
    // kSuccess when no error is set or no host runs.
    static ErrorCode PMGetGlobalErrorCode();
};
