// Identifiers of the plug-in: the plug-in ID and the IDs of its
// implementations, its interface, its actions and its dialog widgets.
//
// Every identifier is the deliverable's prefix plus a fixed offset. The
// prefix comes from the build (PAGELUME_ID_PREFIX); the offsets are the same
// in every deliverable. One offset may serve several ID spaces
// (implementation, interface, action, widget): the host keeps the spaces
// apart, so only identifiers of one space must differ, which the checks at
// the end of this file prove when the plug-in is compiled. Offset +3 is
// unused.
#pragma once

#include <cstddef>

#include "IDType.h"
#include "PMTypes.h"

#ifndef PAGELUME_ID_PREFIX
#error "PAGELUME_ID_PREFIX must name the deliverable's ID prefix"
#endif
#ifndef PAGELUME_WITH_PDF
#error "PAGELUME_WITH_PDF must say whether the deliverable has the PDF rendition"
#endif

// ---- Prefix and plug-in ID ----------------------------------------------------
constexpr uint32 kQEX5PRVPrefix = PAGELUME_ID_PREFIX;
constexpr PluginID kQEX5PRVPluginID = kQEX5PRVPrefix + 0;

// The prefix spelled in lower-case hexadecimal, for string-table keys.
#if PAGELUME_ID_PREFIX == 0x193000
#define kQEX5PRVStringPrefix "0x193000"
#elif PAGELUME_ID_PREFIX == 0xEA500
#define kQEX5PRVStringPrefix "0xea500"
#else
#error "no string prefix is known for this PAGELUME_ID_PREFIX"
#endif

// String-table key of the About text.
#define kQEX5PRVAboutBoxStringKey kQEX5PRVStringPrefix "kQEX5PRVAboutBoxStringKey"
// String-table key of the alert for a resolution the options dialog refuses.
#define kQEX5PRVResolutionAlertStringKey kQEX5PRVStringPrefix "kQEX5PRVResolutionAlertStringKey"

// ---- Implementation IDs ---------------------------------------------------------
constexpr ImplementationID kQEX5PRVActionComponentImpl = kQEX5PRVPrefix + 0;
constexpr ImplementationID kQEX5PRVDialogControllerImpl = kQEX5PRVPrefix + 1;
constexpr ImplementationID kQEX5PRVDialogObserverImpl = kQEX5PRVPrefix + 2;
constexpr ImplementationID kQEX5PRVServiceProviderImpl = kQEX5PRVPrefix + 6;
constexpr ImplementationID kQEX5PRVResponderImpl = kQEX5PRVPrefix + 7;
constexpr ImplementationID kQEX5PRVPreferencesImpl = kQEX5PRVPrefix + 8;

// ---- Interface IDs --------------------------------------------------------------
constexpr PMIID IID_IQEX5PRVPREFERENCES = kQEX5PRVPrefix + 2;

// ---- Action IDs -----------------------------------------------------------------
constexpr ActionID kQEX5PRVAboutActionID = kQEX5PRVPrefix + 0;
constexpr ActionID kQEX5PRVDialogActionID = kQEX5PRVPrefix + 4;
constexpr ActionID kQEX5PRVSaveWithoutPreviewActionID = kQEX5PRVPrefix + 5;

// ---- Widget IDs -----------------------------------------------------------------
constexpr WidgetID kQEX5PRVResolutionWidgetID = kQEX5PRVPrefix + 7;
constexpr WidgetID kQEX5PRVSaveXMLWidgetID = kQEX5PRVPrefix + 8;
#if PAGELUME_WITH_PDF
constexpr WidgetID kQEX5PRVGeneratePdfWidgetID = kQEX5PRVPrefix + 9;
#endif

// ---- Compile-time checks --------------------------------------------------------
namespace QEX5PRVIDCheck {

template <class Tag, std::size_t N>
constexpr bool AllDistinct(const IDType<Tag> (&ids)[N]) {
    for (std::size_t i = 0; i < N; ++i) {
        for (std::size_t j = i + 1; j < N; ++j) {
            if (ids[i].Get() == ids[j].Get())
                return false;
        }
    }
    return true;
}

template <std::size_t N>
constexpr bool SpellsPrefixInLowerHex(const char (&text)[N], uint32 prefix) {
    if (N < 4 || text[0] != '0' || text[1] != 'x')
        return false;
    uint32 value = 0;
    for (std::size_t i = 2; i + 1 < N; ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            value = value * 16 + static_cast<uint32>(c - '0');
        } else if (c >= 'a' && c <= 'f') {
            value = value * 16 + static_cast<uint32>(c - 'a' + 10);
        } else {
            return false;
        }
    }
    return value == prefix;
}

constexpr ImplementationID kImplementations[] = {
    kQEX5PRVActionComponentImpl, kQEX5PRVDialogControllerImpl, kQEX5PRVDialogObserverImpl,
    kQEX5PRVServiceProviderImpl, kQEX5PRVResponderImpl,        kQEX5PRVPreferencesImpl,
};
constexpr ActionID kActions[] = {
    kQEX5PRVAboutActionID,
    kQEX5PRVDialogActionID,
    kQEX5PRVSaveWithoutPreviewActionID,
};
constexpr WidgetID kWidgets[] = {
    kQEX5PRVResolutionWidgetID,
    kQEX5PRVSaveXMLWidgetID,
#if PAGELUME_WITH_PDF
    kQEX5PRVGeneratePdfWidgetID,
#endif
};

static_assert(AllDistinct(kImplementations), "two implementation IDs collide");
static_assert(AllDistinct(kActions), "two action IDs collide");
static_assert(AllDistinct(kWidgets), "two widget IDs collide");
static_assert(SpellsPrefixInLowerHex(kQEX5PRVStringPrefix, kQEX5PRVPrefix),
              "the string prefix does not spell the ID prefix");

}  // namespace QEX5PRVIDCheck
