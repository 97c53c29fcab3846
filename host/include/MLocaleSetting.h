// The host's locale: the feature set of the application (its high byte names
// the script family: 1 Roman, 2 Japanese, 0xFF any) and the user-interface
// language.
#pragma once

#include "PMTypes.h"

class PMLocaleId {
public:
    constexpr PMLocaleId() = default;
    constexpr PMLocaleId(uint16 featureSet, uint16 language)
        : fFeatureSet(featureSet), fLanguage(language) {}

    constexpr uint16 GetFeatureSet() const { return fFeatureSet; }
    constexpr uint16 GetLanguage() const { return fLanguage; }

private:
    uint16 fFeatureSet = 0x0100;
    uint16 fLanguage = 0x0100;
};

class PAGEHOST_EXPORT MLocaleSetting {
public:
    // The running application's locale.
    static PMLocaleId GetLocale();
};
