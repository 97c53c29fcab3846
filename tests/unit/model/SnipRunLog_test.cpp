// The snippet log, bound to a stand-in for the snippet-runner panel of
// another plug-in, and unbound without it.
#include "model/SnipRunLog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ICounterControlData.h"
#include "ITextControlData.h"
#include "StreamUtil.h"
#include "testing/TestHost.h"
#include "ui/Panels.h"

namespace {

using pagehost::AddChildWidget;

// A host showing the snippet-runner panel: its log widget (inside a nested
// panel, as a real panel lays it out) starts with `shown`, its scroll
// widget runs from 0 to 100.
class SnippetLog : public ::testing::Test {
protected:
    void SetUp() override { SnipRunLog::DeleteInstance(); }
    void TearDown() override { SnipRunLog::DeleteInstance(); }

    void ShowPanel(const char* shown = "") {
        InterfacePtr<IControlView> panel = pagehost::CreatePanelWidget(kSnipRunPanelWidgetID);
        InterfacePtr<IControlView> group = pagehost::CreatePanelWidget(0x5D501);
        fLogView = pagehost::CreateTextWidget(kSnipRunLogWidgetID, PMString(shown));
        fScrollView = pagehost::CreateCounterWidget(kSnipRunScrollWidgetID, 0, 100, 50);
        AddChildWidget(group, fLogView);
        AddChildWidget(panel, group);
        AddChildWidget(panel, fScrollView);
        pagehost::PanelRegistry::Of(fHost.host()).Show(panel);
    }
    std::string Shown() {
        return InterfacePtr<ITextControlData>(fLogView, UseDefaultIID())
            ->GetString()
            .GetPlatformString();
    }
    int32 Scroll() {
        return InterfacePtr<ICounterControlData>(fScrollView, UseDefaultIID())->GetValue();
    }

    pagehost::testing::TestHost fHost;
    InterfacePtr<IControlView> fLogView;
    InterfacePtr<IControlView> fScrollView;
};

TEST_F(SnippetLog, TurnsCarriageReturnsIntoLineFeedsAndEndsEachLine) {
    ShowPanel("earlier\n");
    SnipRunLog* log = SnipRunLog::Instance();
    EXPECT_EQ(log->GetLogText().GetPlatformString(), "earlier\n");
    log->Log(PMString("a\rb"));
    log->Log(PMString("\r\rc"));
    EXPECT_EQ(log->GetLogText().GetPlatformString(), "earlier\na\nb\n\n\nc\n");
    EXPECT_EQ(log->GetLogText().GetTranslatable(), kFalse);
    // Log does not refresh the widget; UpdateTextControl does, scrolled down.
    EXPECT_EQ(Shown(), "earlier\n");
    EXPECT_TRUE(log->UpdateTextControl());
    EXPECT_EQ(Shown(), "earlier\na\nb\n\n\nc\n");
    EXPECT_EQ(Scroll(), 100);

    log->Clear();
    EXPECT_EQ(Shown(), "");
}

TEST_F(SnippetLog, SaveLogWritesBytesWithCarriageReturns) {
    ShowPanel();
    SnipRunLog* log = SnipRunLog::Instance();
    static const struct {
        std::u16string text;
        std::vector<uchar> bytes;
    } cases[] = {
        {u"a", {0x61, 0x0D}},
        {u"", {}},
        {u"\u00e9\u20ac", {0xE9, 0x20, 0xAC, 0x0D}},
    };
    for (const auto& c : cases) {
        log->Clear();
        if (!c.text.empty())
            log->Log(PMString(c.text));
        std::vector<uchar> written;
        log->SaveLog(InterfacePtr<IPMStream>(StreamUtil::CreateVectorStreamWrite(&written)));
        EXPECT_EQ(written, c.bytes);
    }
}

TEST_F(SnippetLog, SniplogCutsItsLineTo2046Bytes) {
    ShowPanel();
    const std::string line(3000, 'x');
    SNIPLOG("%s", line.c_str());
    SNIPLOG_ASSERT_FAIL("%d-%s", 7, "z");
    EXPECT_EQ(SnipRunLog::Instance()->GetLogText().GetPlatformString(),
              std::string(2046, 'x') + "\n7-z\n");
}

TEST_F(SnippetLog, ResizeSetsTheTextAsideOnceAndTakesItBack) {
    ShowPanel();
    SnipRunLog* log = SnipRunLog::Instance();
    log->Log(PMString("kept"));
    log->Resize();
    EXPECT_EQ(log->GetLogText().GetPlatformString(), "");
    log->Log(PMString("during"));
    log->Resize();  // already resizing: the kept text is not replaced
    log->ResizeComplete();
    EXPECT_EQ(log->GetLogText().GetPlatformString(), "kept\n");
    EXPECT_EQ(Shown(), "kept\n");
}

TEST_F(SnippetLog, WithoutThePanelEveryMessageIsDropped) {
    SNIPLOG("lost %d", 1);
    SnipRunLog* log = SnipRunLog::Instance();
    EXPECT_FALSE(log->InitPanelView());
    log->Log(PMString("lost"));
    EXPECT_TRUE(log->GetLogText().IsEmpty());
    EXPECT_FALSE(log->UpdateTextControl());
    std::vector<uchar> written;
    log->SaveLog(InterfacePtr<IPMStream>(StreamUtil::CreateVectorStreamWrite(&written)));
    EXPECT_TRUE(written.empty());

    // A panel shown later binds on the next refresh, but the log text starts
    // empty: messages logged before were dropped.
    ShowPanel("shown");
    EXPECT_TRUE(log->UpdateTextControl());
    EXPECT_EQ(Shown(), "");
}

}  // namespace
