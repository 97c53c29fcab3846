// The locale that MLocaleSetting::GetLocale answers: Roman feature set,
// English user interface, unless set otherwise (tests). Host thread only.
#pragma once

#include "MLocaleSetting.h"

namespace pagehost {

void SetLocale(PMLocaleId locale);
// Back to the host's own locale.
void ResetLocale();

}  // namespace pagehost
