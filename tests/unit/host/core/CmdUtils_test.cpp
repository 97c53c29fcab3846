// Making and processing commands, and the session's command log.
#include "CmdUtils.h"

#include <gtest/gtest.h>

#include "HostIDs.h"
#include "ICommand.h"
#include "IPDFExportPrefs.h"
#include "InterfacePtr.h"
#include "core/CommandLog.h"
#include "core/FaultSwitches.h"
#include "core/ObjectModel.h"
#include "testing/FaultSwitch.h"
#include "testing/TestHost.h"

namespace {

using pagehost::CommandLog;

TEST(CmdUtils, CommandsAreMadeProcessedAndLogged) {
    // TestHost provides the host that CreateCommand needs. Without one, as in the last test, no
    // command is made.
    pagehost::testing::TestHost test;
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kSetPDFExportPrefsCmdBoss));
    ASSERT_TRUE(command);
    // The command boss also answers for IPDFExportPrefs, which is the command's data.
    EXPECT_TRUE(InterfacePtr<IPDFExportPrefs>(command, UseDefaultIID()));
    EXPECT_EQ(CmdUtils::ProcessCommand(command), kSuccess);
    EXPECT_EQ(CmdUtils::ScheduleCommand(command), kSuccess);

    const auto& log = CommandLog::Of(test.host());
    EXPECT_EQ(log.Count(kSetPDFExportPrefsCmdBoss, CommandLog::Event::Created), 1);
    // Both ProcessCommand and ScheduleCommand log a Processed entry. With one Created entry, that
    // makes three entries in all, with Created first.
    EXPECT_EQ(log.Count(kSetPDFExportPrefsCmdBoss, CommandLog::Event::Processed), 2);
    ASSERT_EQ(log.Entries().size(), 3u);
    EXPECT_EQ(log.Entries()[0].event, CommandLog::Event::Created);
}

TEST(CmdUtils, WhatIsNoCommandIsNotMade) {
    pagehost::testing::TestHost test;
    // An unknown class, and a known class that is no command.
    EXPECT_FALSE(CmdUtils::CreateCommand(0x5D509));
    // kPanelBoss is a known class but not a command, so it is refused just like an unknown class.
    EXPECT_FALSE(CmdUtils::CreateCommand(kPanelBoss));
    EXPECT_EQ(CmdUtils::ProcessCommand(nullptr), kFailure);
    EXPECT_EQ(CmdUtils::ScheduleCommand(nullptr), kFailure);
    // Null commands and refused classes leave no entry in the log.
    EXPECT_TRUE(CommandLog::Of(test.host()).Entries().empty());
}

TEST(CmdUtils, TheCreateFailsSwitchRefusesOneClass) {
    pagehost::testing::TestHost test;
    // The switch name is the prefix plus the class ID in hex, so only this class is refused, and
    // only while fault is in scope.
    pagehost::testing::ScopedFault fault(pagehost::faults::kCommandCreateFailsPrefix +
                                         pagehost::HexID(kSetPDFExportPrefsCmdBoss));
    EXPECT_FALSE(CmdUtils::CreateCommand(kSetPDFExportPrefsCmdBoss));
    EXPECT_EQ(
        CommandLog::Of(test.host()).Count(kSetPDFExportPrefsCmdBoss, CommandLog::Event::Created),
        0);
}

TEST(CmdUtils, WithoutAHostNoCommandIsMade) {
    // No TestHost exists here, so even a known command class gives a null pointer.
    EXPECT_FALSE(CmdUtils::CreateCommand(kSetPDFExportPrefsCmdBoss));
}

}  // namespace
