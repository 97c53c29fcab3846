// _SnpRunnerExportDocAsPDF: the PDF rendition step of a save. Only
// deliverables with the PDF rendition have it.
//
// Its process-wide settings live here as class statics: one copy per
// process, no lock, read and written only on the host's thread. processData
// loads them from the persistent options; the options dialog writes them too.
#pragma once

#include "PMTypes.h"

#if PAGELUME_WITH_PDF

class _SnpRunnerExportDocAsPDF {
public:
    // Resolution of the PDF rendition in dpi (option 0). 72.0 at load.
    static double desiredRes_m;
    // Whether a save also builds the PDF rendition (option 2). False at load.
    static bool16 generateAsPdf_m;

    // Loads desiredRes_m and generateAsPdf_m from options 0 and 2 of the
    // session workspace's preferences, writing "72" and "false" back, each in
    // its own workspace transaction, for an option that is missing (past the
    // end or empty). A missing option 2 is appended, so this runs after
    // CreatePagesPreview::processData. Without a workspace or preferences it
    // changes nothing; without a workspace database it sets the defaults but
    // writes nothing.
    static void processData();
};

#endif  // PAGELUME_WITH_PDF
