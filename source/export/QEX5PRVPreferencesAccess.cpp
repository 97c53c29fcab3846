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
