// The PDF settings and their loader.
#include "export/_SnpRunnerExportDocAsPDF.h"

#if PAGELUME_WITH_PDF

#include "InterfacePtr.h"
#include "export/QEX5PRVPreferencesAccess.h"

// Both settings keep these load values until processData or the options dialog writes them.
double _SnpRunnerExportDocAsPDF::desiredRes_m = 72.0;
bool16 _SnpRunnerExportDocAsPDF::generateAsPdf_m = kFalse;

void _SnpRunnerExportDocAsPDF::processData() {
    InterfacePtr<IQEX5PRVPreferences> prefs(query_workspace_preferences());
    // Without the workspace preferences, neither setting is touched.
    if (!prefs) {
        return;
    }

    load_resolution_option(prefs, desiredRes_m);
    load_flag_option(prefs, kQEX5PRVGeneratePdfOption, kFalse, kQEX5PRVDefaultGeneratePdf,
                     generateAsPdf_m);
}

#endif  // PAGELUME_WITH_PDF
