// The PDF settings and their loader.
#include "export/_SnpRunnerExportDocAsPDF.h"

#if PAGELUME_WITH_PDF

#include "InterfacePtr.h"
#include "export/QEX5PRVPreferencesAccess.h"

double _SnpRunnerExportDocAsPDF::desiredRes_m = 72.0;
bool16 _SnpRunnerExportDocAsPDF::generateAsPdf_m = kFalse;

void _SnpRunnerExportDocAsPDF::processData() {
    InterfacePtr<IQEX5PRVPreferences> prefs(query_workspace_preferences());
    if (!prefs) {
        return;
    }

    const PMString resolution = prefs->GetNthOption(kQEX5PRVResolutionOption);
    if (!is_missing_option(resolution)) {
        desiredRes_m = resolution.GetAsDouble();
    } else {
        desiredRes_m = 72.0;
        add_option_in_transaction(prefs, kQEX5PRVDefaultResolution, kQEX5PRVResolutionOption);
    }

    const PMString generatePdf = prefs->GetNthOption(kQEX5PRVGeneratePdfOption);
    if (!is_missing_option(generatePdf)) {
        generateAsPdf_m = generatePdf == "true" ? kTrue : kFalse;
    } else {
        generateAsPdf_m = kFalse;
        add_option_in_transaction(prefs, kQEX5PRVDefaultGeneratePdf, kQEX5PRVGeneratePdfOption);
    }
}

#endif  // PAGELUME_WITH_PDF
