#include "export/QEX5PRVPreferencesAccess.h"

#include "BossUtils.h"
#include "IDataBase.h"
#include "ISession.h"
#include "InterfacePtr.h"

IQEX5PRVPreferences* query_workspace_preferences() {
    ISession* session = GetExecutionContextSession();
    if (!session) {
        return nullptr;
    }
    InterfacePtr<IWorkspace> workspace(session->QueryWorkspace());
    if (!workspace) {
        return nullptr;
    }
    InterfacePtr<IQEX5PRVPreferences> prefs(workspace, UseDefaultIID());
    return prefs.forget();
}

void add_option_in_transaction(IQEX5PRVPreferences* prefs, PMString const& value, long n) {
    if (!prefs) {
        return;
    }
    IDataBase* db = ::GetDataBase(prefs);
    if (!db) {
        return;
    }
    // A transaction that did not begin must not be ended: that would end a
    // transaction of the caller's instead.
    if (!db->BeginTransaction()) {
        return;
    }
    prefs->AddOption(value, n);
    db->EndTransaction();
}

void load_resolution_option(IQEX5PRVPreferences* prefs, double& resolution) {
    const PMString text = prefs->GetNthOption(kQEX5PRVResolutionOption);
    if (!is_missing_option(text)) {
        resolution = text.GetAsDouble();
    } else {
        resolution = 72.0;
        add_option_in_transaction(prefs, kQEX5PRVDefaultResolution, kQEX5PRVResolutionOption);
    }
}

void load_flag_option(IQEX5PRVPreferences* prefs, long n, bool16 fallback,
                      PMString const& fallbackText, bool16& flag) {
    const PMString text = prefs->GetNthOption(n);
    if (!is_missing_option(text)) {
        flag = text == "true" ? kTrue : kFalse;
    } else {
        flag = fallback;
        add_option_in_transaction(prefs, fallbackText, n);
    }
}
