// The runner of the text-frame inspection against the session's selection,
// and whether it loads in a host's locale, in every deliverable.
#include "model/_SnpRunnerManipulateTextFrame.h"

#include <gtest/gtest.h>

#include "ILayoutSelectionSuite.h"
#include "ISession.h"
#include "MLocaleSetting.h"
#include "testing/FaultSwitch.h"
#include "ui/LocaleSetting.h"
#include "unit/model/TextFrameDocs.h"

namespace {

using namespace pagelume_test;
using pagehost::testing::ScopedFault;

// Read as a table, loading fails only when the high byte of the feature set is 0x02 or 0xFF:
// 0x0200, 0x02FF, 0xFF00 and 0xFF01 give kFalse, while neighbours such as 0x01FF, 0x0300 and
// 0xFE00 still give kTrue.
TEST(_SnpRunnerManipulateTextFrame, LoadsUnlessTheHostIsJapaneseOrAnyScript) {
    static const struct {
        uint16 featureSet;
        bool16 loads;
    } cases[] = {
        {0x0100, kTrue},  {0x0101, kTrue},  {0x0000, kTrue},  {0x0300, kTrue},  {0x01FF, kTrue},
        {0x0200, kFalse}, {0x02FF, kFalse}, {0xFF00, kFalse}, {0xFF01, kFalse}, {0xFE00, kTrue},
    };
    // One runner serves every case, so these expectations hold only if CanLoad reads the current
    // locale at each call instead of keeping its first answer.
    _SnpRunnerManipulateTextFrame runner;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.featureSet);
        // Only the first half of the locale varies from case to case; the second stays at 0x0100
        // throughout.
        pagehost::SetLocale(PMLocaleId(c.featureSet, 0x0100));
        EXPECT_EQ(runner.CanLoad(), c.loads);
    }
    // After the reset the default locale must load again, which also shows that the last case's
    // setting does not stay behind.
    pagehost::ResetLocale();
    EXPECT_EQ(runner.CanLoad(), kTrue);
}

TEST(_SnpRunnerManipulateTextFrame, RunsOnExactlyOneSelectedTextFrame) {
    OpenTestDocuments docs;
    // The cases refer to frames by id in the order they are added here: 1 and 2 are the two text
    // frames and 3 is the image frame.
    OpenDocument& doc = docs.Open(DocumentBuilder()
                                      .Story("Selected")
                                      .Story("Other")
                                      .Spread()
                                      .TextFrame({36, 36, 236, 136}, 0)
                                      .TextFrame({36, 200, 236, 300}, 1)
                                      .ImageFrame({300, 36, 400, 136}));
    InterfacePtr<ILayoutSelectionSuite> suite(GetExecutionContextSession(), UseDefaultIID());
    ASSERT_TRUE(suite);
    static const struct {
        const char* name;
        std::vector<ItemId> selected;
        bool16 canRun;
        ErrorCode run;
    } cases[] = {
        {"one text frame", {1}, kTrue, kSuccess},
        {"nothing", {}, kFalse, kFailure},
        {"two text frames", {1, 2}, kFalse, kFailure},
        {"an image frame", {3}, kFalse, kFailure},
    };
    _SnpRunnerManipulateTextFrame runner;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty selection; for the "nothing" case the selection step
        // below is skipped, so it stays empty.
        suite->DeselectAllPageItems();
        UIDList items(&doc.DB());
        for (ItemId id : c.selected)
            items.Append(FrameRef(doc, id).GetUID());
        if (!c.selected.empty()) {
            ASSERT_TRUE(suite->SelectPageItems(items, ILayoutSelectionSuite::kReplace));
        }
        // The table pairs the answers: Run returns kSuccess exactly when CanRun is kTrue, so Run
        // makes the same check itself.
        EXPECT_EQ(runner.CanRun(), c.canRun);
        EXPECT_EQ(runner.Run(), c.run);
    }

    // A selected frame whose structure is broken fails the inspection: the
    // host hides the column container's sizer.
    suite->DeselectAllPageItems();
    UIDList one(&doc.DB());
    one.Append(FrameRef(doc, 1).GetUID());
    ASSERT_TRUE(suite->SelectPageItems(one, ILayoutSelectionSuite::kReplace));
    // The fault lasts until the end of the test, so only this last Run sees it, on the same
    // single-frame selection that succeeded in the first case.
    ScopedFault noSizer("missing-interface:0x256");
    EXPECT_EQ(runner.Run(), kFailure);
}

// Without OpenTestDocuments there is no session selection to inspect, so the runner refuses both
// to run and to report that it can.
TEST(_SnpRunnerManipulateTextFrame, WithoutAHostThereIsNothingToRun) {
    _SnpRunnerManipulateTextFrame runner;
    EXPECT_EQ(runner.CanRun(), kFalse);
    EXPECT_EQ(runner.Run(), kFailure);
    ReferenceSnp_SnpRunnerManipulateTextFrame();
}

}  // namespace
