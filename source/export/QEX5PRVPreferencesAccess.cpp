/*
 * Helpers that reach the workspace option list, write one option in its own transaction, and read
 * typed or stored settings. The loaders read an option by index. When it is missing or unusable
 * they use a default and write that default back through add_option_in_transaction, so the stored
 * list matches the value in use.
 */
#include "export/QEX5PRVPreferencesAccess.h"

#include <cmath>
#include <cstdlib>
#include <string>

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
    // forget hands the reference to the caller instead of releasing it when prefs goes out of
    // scope.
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

bool is_usable_resolution(double dpi) {
    return std::isfinite(dpi) && dpi >= kQEX5PRVMinResolution && dpi <= kQEX5PRVMaxResolution;
}

bool parse_typed_resolution(PMString const& text, double& dpi) {
    const std::string typed = text.GetPlatformString();
    const std::string::size_type first = typed.find_first_not_of(" \t");
    if (first == std::string::npos) {
        return false;
    }
    // Trims blanks at both ends: for "  96 " first is 2 and the last non-blank is 3, so number is
    // "96".
    const std::string number = typed.substr(first, typed.find_last_not_of(" \t") - first + 1);
    // Decimal digits only: no hexadecimal, no "inf" or "nan" spelled out.
    if (number.find_first_not_of("0123456789.+-eE") != std::string::npos) {
        return false;
    }
    char* end = nullptr;
    const double value = std::strtod(number.c_str(), &end);
    // end must reach the end of number. So "9.6.1" (strtod stops at the second dot) and "+-"
    // (nothing converted) are refused, as is any value outside 1 to 2400.
    if (end != number.c_str() + number.size() || !is_usable_resolution(value)) {
        return false;
    }
    dpi = value;
    return true;
}

void load_resolution_option(IQEX5PRVPreferences* prefs, double& resolution) {
    const PMString text = prefs->GetNthOption(kQEX5PRVResolutionOption);
    int32 error = 0;
    const double stored = is_missing_option(text) ? 0.0 : text.GetAsDouble(&error);
    if (!is_missing_option(text) && error == 0 && is_usable_resolution(stored)) {
        resolution = stored;
    } else {
        resolution = 72.0;
        add_option_in_transaction(prefs, kQEX5PRVDefaultResolution, kQEX5PRVResolutionOption);
    }
}

void load_flag_option(IQEX5PRVPreferences* prefs, long n, bool16 fallback,
                      PMString const& fallbackText, bool16& flag) {
    const PMString text = prefs->GetNthOption(n);
    if (!is_missing_option(text)) {
        // Only an exact "true" turns the flag on; "True" or "1" give kFalse and are not rewritten.
        flag = text == "true" ? kTrue : kFalse;
    } else {
        flag = fallback;
        add_option_in_transaction(prefs, fallbackText, n);
    }
}
