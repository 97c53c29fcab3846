// CreatePagesPreview: renders the page previews of a save.
//
// Its process-wide settings live here as class statics: one copy per
// process, no lock, read and written only on the host's thread. processData
// loads them from the persistent options; the options dialog writes them too.
#pragma once

#include "PMTypes.h"

class CreatePagesPreview {
public:
    // Resolution of the page previews in dpi (option 0). 72.0 at load.
    static double desiredRes_m;
    // Whether a save builds and stores the XML description (option 1). True
    // at load.
    static bool16 doSaveXML_m;

    // Loads desiredRes_m and doSaveXML_m from options 0 and 1 of the session
    // workspace's preferences, writing "72" and "true" back, each in its own
    // workspace transaction, for an option that is missing (past the end or
    // empty). Without a workspace or preferences it changes nothing; without a
    // workspace database it sets the defaults but writes nothing.
    static void processData();
};
