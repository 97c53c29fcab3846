/*
 * Holds one shared locale: GetLocale reads it, SetLocale replaces it, ResetLocale restores the
 * default-constructed one.
 */
#include "ui/LocaleSetting.h"

namespace {
PMLocaleId gLocale;
}

PMLocaleId MLocaleSetting::GetLocale() {
    return gLocale;
}

namespace pagehost {

void SetLocale(PMLocaleId locale) {
    gLocale = locale;
}

void ResetLocale() {
    gLocale = PMLocaleId();
}

}  // namespace pagehost
