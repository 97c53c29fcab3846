// Each deliverable is built with its own ID prefix and About key.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "shell/QEX5PRVID.h"

namespace {

// Exactly one row must match the deliverable the build was configured for. Each About key is the
// prefix in lowercase hex followed by the key's name.
TEST(QEX5PRVID, PrefixAndAboutKeyFollowTheDeliverable) {
    static const struct {
        const char* deliverable;
        uint32 prefix;
        const char* aboutKey;
        bool withPdf;
    } cases[] = {
        {"Pagelume6", 0x193000, "0x193000kQEX5PRVAboutBoxStringKey", true},
        {"Pagelume55", 0xEA500, "0xea500kQEX5PRVAboutBoxStringKey", true},
        {"Pagelume4", 0xEA500, "0xea500kQEX5PRVAboutBoxStringKey", false},
    };
    int matched = 0;
    for (const auto& c : cases) {
        if (std::strcmp(c.deliverable, PAGELUME_DELIVERABLE) != 0)
            continue;
        ++matched;
        EXPECT_EQ(kQEX5PRVPrefix, c.prefix);
        EXPECT_EQ(kQEX5PRVPluginID.Get(), c.prefix);
        EXPECT_EQ(std::string(kQEX5PRVAboutBoxStringKey), c.aboutKey);
        EXPECT_EQ(PAGELUME_WITH_PDF != 0, c.withPdf);
    }
    // A deliverable missing from the table leaves `matched` at 0. The message joins the macro's
    // text by literal concatenation.
    EXPECT_EQ(matched, 1) << "unknown deliverable " PAGELUME_DELIVERABLE;
}

// Every identifier is the deliverable's prefix plus a fixed offset. Offsets repeat across kinds,
// for example 2 for the observer implementation and the preferences interface, and 7 for the
// responder implementation and the resolution widget.
TEST(QEX5PRVID, IdentifiersArePrefixPlusTheirOffset) {
    static const struct {
        const char* name;
        uint32 id;
        uint32 offset;
    } cases[] = {
        {"kQEX5PRVActionComponentImpl", kQEX5PRVActionComponentImpl.Get(), 0},
        {"kQEX5PRVAboutActionID", kQEX5PRVAboutActionID.Get(), 0},
        {"kQEX5PRVDialogControllerImpl", kQEX5PRVDialogControllerImpl.Get(), 1},
        {"kQEX5PRVDialogObserverImpl", kQEX5PRVDialogObserverImpl.Get(), 2},
        {"IID_IQEX5PRVPREFERENCES", IID_IQEX5PRVPREFERENCES.Get(), 2},
        {"kQEX5PRVDialogActionID", kQEX5PRVDialogActionID.Get(), 4},
        {"kQEX5PRVSaveWithoutPreviewActionID", kQEX5PRVSaveWithoutPreviewActionID.Get(), 5},
        {"kQEX5PRVServiceProviderImpl", kQEX5PRVServiceProviderImpl.Get(), 6},
        {"kQEX5PRVResponderImpl", kQEX5PRVResponderImpl.Get(), 7},
        {"kQEX5PRVResolutionWidgetID", kQEX5PRVResolutionWidgetID.Get(), 7},
        {"kQEX5PRVPreferencesImpl", kQEX5PRVPreferencesImpl.Get(), 8},
        {"kQEX5PRVSaveXMLWidgetID", kQEX5PRVSaveXMLWidgetID.Get(), 8},
#if PAGELUME_WITH_PDF
        {"kQEX5PRVGeneratePdfWidgetID", kQEX5PRVGeneratePdfWidgetID.Get(), 9},
#endif
    };
    // The row name is streamed into the failure message, because this loop has no SCOPED_TRACE.
    for (const auto& c : cases) {
        EXPECT_EQ(c.id, kQEX5PRVPrefix + c.offset) << c.name;
    }
}

}  // namespace
