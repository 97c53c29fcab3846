// The preview settings and their loader.
#include "export/CreatePagesPreview.h"

#include "InterfacePtr.h"
#include "export/QEX5PRVPreferencesAccess.h"

double CreatePagesPreview::desiredRes_m = 72.0;
bool16 CreatePagesPreview::doSaveXML_m = kTrue;

void CreatePagesPreview::processData() {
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

    const PMString saveXML = prefs->GetNthOption(kQEX5PRVSaveXMLOption);
    if (!is_missing_option(saveXML)) {
        doSaveXML_m = saveXML == "true" ? kTrue : kFalse;
    } else {
        doSaveXML_m = kTrue;
        add_option_in_transaction(prefs, kQEX5PRVDefaultSaveXML, kQEX5PRVSaveXMLOption);
    }
}
