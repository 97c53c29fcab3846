// The tool utility, the tools and the toolbox.
#include "edit/Tools.h"

#include <gtest/gtest.h>

#include "HostIDs.h"
#include "ITool.h"
#include "IToolBoxUtils.h"
#include "InterfacePtr.h"
#include "UtilsBoss.h"
#include "core/FaultSwitches.h"
#include "core/ObjectModel.h"
#include "testing/FaultSwitch.h"
#include "testing/TestHost.h"

namespace {

// QueryUtils is asked by IID, and the cast narrows its result to the toolbox utility that IID
// names.
InterfacePtr<IToolBoxUtils> ToolUtils() {
    return InterfacePtr<IToolBoxUtils>(
        static_cast<IToolBoxUtils*>(UtilsBoss::QueryUtils(IID_ITOOLBOXUTILS)));
}

TEST(Tools, TheTextToolBecomesCurrentThroughTheToolbox) {
    // Each test builds its own TestHost, and both expect the pointer tool to be current when it
    // starts.
    pagehost::testing::TestHost test;
    auto utils = ToolUtils();
    ASSERT_TRUE(utils);
    InterfacePtr<ITool> text(utils->QueryTool(kIBeamToolBoss));
    ASSERT_TRUE(text);
    EXPECT_EQ(text->GetToolClass(), kIBeamToolBoss);
    EXPECT_FALSE(text->IsCurrentTool());

    InterfacePtr<IToolManager> manager(utils->QueryToolManager(kToolManagerBoss));
    ASSERT_TRUE(manager);
    EXPECT_EQ(manager->GetCurrentToolClass(), kPointerToolBoss);
    // Switching goes through the utility with the manager; the tool object queried before the
    // switch then reports itself current.
    EXPECT_TRUE(utils->SetActiveTool(manager, kIBeamToolBoss));
    EXPECT_TRUE(text->IsCurrentTool());
    EXPECT_EQ(manager->GetCurrentToolClass(), kIBeamToolBoss);
}

TEST(Tools, WhatCannotBecomeCurrentLeavesTheToolAsItWas) {
    pagehost::testing::TestHost test;
    auto utils = ToolUtils();
    InterfacePtr<IToolManager> manager(utils->QueryToolManager(kToolManagerBoss));
    // A spline item class is no tool and the text tool is no tool manager, so both queries return
    // null.
    EXPECT_FALSE(utils->QueryTool(kSplineItemBoss));
    EXPECT_FALSE(utils->QueryToolManager(kIBeamToolBoss));
    EXPECT_FALSE(utils->SetActiveTool(nullptr, kIBeamToolBoss));
    EXPECT_FALSE(utils->SetActiveTool(manager, kSplineItemBoss));
    {
        // The fault, keyed by the prefix and the tool's class in hex, makes that one tool refuse
        // to become current, and only until the end of this block.
        pagehost::testing::ScopedFault refuses(pagehost::faults::kToolRefusesPrefix +
                                               pagehost::HexID(kIBeamToolBoss));
        EXPECT_FALSE(utils->SetActiveTool(manager, kIBeamToolBoss));
    }
    EXPECT_EQ(manager->GetCurrentToolClass(), kPointerToolBoss);
}

}  // namespace
