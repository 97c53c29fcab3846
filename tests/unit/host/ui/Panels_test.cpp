// Panels shown by the host and their widgets, found the way plug-ins find
// them: through the panel utility.
#include "ui/Panels.h"

#include <gtest/gtest.h>

#include "HostIDs.h"
#include "ICounterControlData.h"
#include "IPanelControlData.h"
#include "IPanelUtils.h"
#include "ITextControlData.h"
#include "UtilsBoss.h"
#include "testing/TestHost.h"

namespace pagehost {
namespace {

// Fetches the panel utility through UtilsBoss by its interface ID, as a plug-in would, and casts
// the generic result from QueryUtils to IPanelUtils so each test can call it directly.
InterfacePtr<IPanelUtils> PanelUtils() {
    return InterfacePtr<IPanelUtils>(
        static_cast<IPanelUtils*>(UtilsBoss::QueryUtils(IID_IPANELUTILS)));
}

// The lookup must miss before Show, return that very view object while it is shown, and miss again
// after Hide, so the utility answers from the registry's shown panels and not from every panel
// that was created.
TEST(Panels, NoPanelIsShownUntilOneIsAdded) {
    testing::TestHost test;
    InterfacePtr<IPanelUtils> utils = PanelUtils();
    ASSERT_TRUE(utils);
    EXPECT_FALSE(InterfacePtr<IControlView>(utils->QueryPanelByWidgetID(0x5D500)));

    InterfacePtr<IControlView> panel = CreatePanelWidget(0x5D500);
    PanelRegistry::Of(test.host()).Show(panel);
    InterfacePtr<IControlView> found(utils->QueryPanelByWidgetID(0x5D500));
    EXPECT_EQ(found.get(), panel.get());
    PanelRegistry::Of(test.host()).Hide(0x5D500);
    EXPECT_FALSE(InterfacePtr<IControlView>(utils->QueryPanelByWidgetID(0x5D500)));
}

// The tree built here is panel → {inner → {deep}, shallow}, and both text widgets carry ID 3, so
// the depth argument decides which of them FindWidget returns.
TEST(Panels, WidgetsAreFoundDepthFirstWithinTheDepthGiven) {
    testing::TestHost test;
    InterfacePtr<IControlView> panel = CreatePanelWidget(1);
    InterfacePtr<IControlView> inner = CreatePanelWidget(2);
    InterfacePtr<IControlView> deep = CreateTextWidget(3, PMString("deep"));
    InterfacePtr<IControlView> shallow = CreateTextWidget(3, PMString("shallow"));
    // Inner gets its child before it goes into panel, and it goes in before shallow, so inner is
    // panel's first child at index 0 and shallow is at index 1.
    ASSERT_TRUE(AddChildWidget(inner, deep));
    ASSERT_TRUE(AddChildWidget(panel, inner));
    ASSERT_TRUE(AddChildWidget(panel, shallow));
    EXPECT_FALSE(AddChildWidget(deep, shallow));  // a text widget holds no children

    InterfacePtr<IPanelControlData> data(panel, UseDefaultIID());
    // Length counts only panel's direct children: inner and shallow, not deep.
    EXPECT_EQ(data->Length(), 2);
    // Depth 0 searches only direct children, so the match is shallow. With depth 9999 the search
    // enters inner, the first child, before it reaches the later sibling, so deep is found first.
    EXPECT_EQ(data->FindWidget(3, 0), shallow.get());
    EXPECT_EQ(data->FindWidget(3, 9999), deep.get());
    EXPECT_EQ(data->FindWidget(4, 9999), nullptr);
    // Only indexes 0 and 1 hold children, so index 2 gives nullptr.
    EXPECT_EQ(data->GetWidget(2), nullptr);
}

// The widget is created with ID 7 and value 40. Setting -5 reads back as 0, which shows that
// values below the lower bound are clamped to it.
TEST(Panels, CountersKeepTheirValueInRange) {
    testing::TestHost test;
    InterfacePtr<IControlView> view = CreateCounterWidget(7, 0, 40, 99);
    InterfacePtr<ICounterControlData> counter(view, UseDefaultIID());
    ASSERT_TRUE(counter);
    EXPECT_EQ(counter->GetValue(), 40);
    counter->SetValue(-5);
    EXPECT_EQ(counter->GetValue(), 0);
    EXPECT_EQ(view->GetWidgetID(), WidgetID(7));
}

}  // namespace
}  // namespace pagehost
