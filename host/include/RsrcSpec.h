// RsrcSpec: names one resource of a plug-in's resource file: the locale it is
// wanted for, the plug-in, the resource type (a four-character code) and the
// resource's number within that type.
#pragma once

#include "IDType.h"
#include "MLocaleSetting.h"
#include "PMTypes.h"

using RsrcType = uint32;
using RsrcID = int32;

// 'VIEW': a dialog's layout.
constexpr RsrcType kViewRsrcType = 0x56494557;

class RsrcSpec {
public:
    // `localized`: prefer the resource made for `locale`. The stand-in
    // host's resources are the same in every locale.
    RsrcSpec(const PMLocaleId& locale, PluginID plugin, RsrcType type, RsrcID id,
             bool16 localized = kTrue)
        : fLocale(locale), fPlugin(plugin), fType(type), fID(id), fLocalized(localized) {}

    const PMLocaleId& GetLocale() const { return fLocale; }
    PluginID GetPluginID() const { return fPlugin; }
    RsrcType GetType() const { return fType; }
    RsrcID GetRsrcID() const { return fID; }
    bool16 IsLocalized() const { return fLocalized; }

private:
    PMLocaleId fLocale;
    PluginID fPlugin;
    RsrcType fType;
    RsrcID fID;
    bool16 fLocalized;
};
