// The preview settings and their loader.
#include "export/CreatePagesPreview.h"

#include "InterfacePtr.h"
#include "export/QEX5PRVPreferencesAccess.h"

// Sets the preview settings to their defaults when the program loads; processData then replaces
// them from the workspace preferences, and returns before touching either setting when no
// preferences are found.
double CreatePagesPreview::desiredRes_m = 72.0;
bool16 CreatePagesPreview::doSaveXML_m = kTrue;

void CreatePagesPreview::processData() {
    InterfacePtr<IQEX5PRVPreferences> prefs(query_workspace_preferences());
    if (!prefs) {
        return;
    }

    load_resolution_option(prefs, desiredRes_m);
    load_flag_option(prefs, kQEX5PRVSaveXMLOption, kTrue, kQEX5PRVDefaultSaveXML, doSaveXML_m);
}
