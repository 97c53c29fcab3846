// Command sequences, the global error code, transactions around commands and
// what the command log keeps. A database with a snapshot hook stands in for a
// document here; documents themselves are put back in the edit tests.
#include "core/CommandSequences.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CmdUtils.h"
#include "ErrorUtils.h"
#include "HostIDs.h"
#include "ICommand.h"
#include "ICommandSequence.h"
#include "IPDFExportPrefs.h"
#include "InterfacePtr.h"
#include "core/CommandLog.h"
#include "core/DataBase.h"
#include "core/FaultSwitches.h"
#include "core/ObjectModel.h"
#include "testing/FaultSwitch.h"
#include "testing/TestHost.h"

namespace {

using pagehost::CommandLog;
using pagehost::DataBase;

// A database whose "state" is one number, which its snapshot hook puts back.
struct CountingDataBase {
    CountingDataBase() : db("counting") {
        db.SetSnapshotHook([this] {
            const int kept = state;
            ++snapshots;
            return [this, kept] { state = kept; };
        });
    }
    DataBase db;
    int state = 0;
    int snapshots = 0;
};

// A command on `target`'s database that "changes" its state when processed;
// the PDF preferences command stands in for any command with an item list.
ErrorCode RunOn(CountingDataBase& target, int newState) {
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kSetPDFExportPrefsCmdBoss));
    if (!command)
        return kFailure;
    command->SetItemList(UIDList(&target.db, UID(1)));
    const ErrorCode result = CmdUtils::ProcessCommand(command);
    if (result == kSuccess)
        target.state = newState;
    return result;
}

TEST(CommandSequences, TheOutermostFailedSequencePutsBackWhatItsCommandsTouched) {
    static const struct {
        const char* name;
        bool failInner;  // the error code is set inside the nested sequence
        bool failOuter;  // ... or after it, in the outer one
        int wantState;
        ErrorCode wantEnd;
    } cases[] = {
        {"both succeed", false, false, 2, kSuccess},
        {"inner sets the error", true, false, 0, 7},
        {"outer sets the error", false, true, 0, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        pagehost::testing::TestHost test;
        CountingDataBase doc;
        ICommandSequence* outer = CmdUtils::BeginCommandSequence();
        ASSERT_TRUE(outer);
        EXPECT_EQ(outer->GetDepth(), 1);
        ASSERT_EQ(RunOn(doc, 1), kSuccess);
        ICommandSequence* inner = CmdUtils::BeginCommandSequence();
        EXPECT_EQ(inner->GetDepth(), 2);
        ASSERT_EQ(RunOn(doc, 2), kSuccess);
        if (c.failInner)
            ErrorUtils::PMSetGlobalErrorCode(7);
        // The inner end puts nothing back, whatever the code says.
        EXPECT_EQ(CmdUtils::EndCommandSequence(inner), kSuccess);
        EXPECT_EQ(doc.state, 2);
        if (c.failOuter)
            ErrorUtils::PMSetGlobalErrorCode(7);
        EXPECT_EQ(CmdUtils::EndCommandSequence(outer), c.wantEnd);
        EXPECT_EQ(doc.state, c.wantState);
        // One snapshot per database and sequence, taken before its first change.
        EXPECT_EQ(doc.snapshots, 1);
        EXPECT_EQ(ErrorUtils::PMGetGlobalErrorCode(), kSuccess);
        EXPECT_EQ(pagehost::CommandSequences::Of(test.host()).Depth(), 0);
    }
}

TEST(CommandSequences, AFailedSequenceRunsNoFurtherCommandAndAFailedCommandFailsItsSequence) {
    pagehost::testing::TestHost test;
    CountingDataBase doc;
    ICommandSequence* sequence = CmdUtils::BeginCommandSequence();
    ASSERT_EQ(RunOn(doc, 1), kSuccess);
    {
        pagehost::testing::ScopedFault fails(pagehost::faults::kCommandFailsPrefix +
                                             pagehost::HexID(kSetPDFExportPrefsCmdBoss));
        EXPECT_EQ(RunOn(doc, 2), kFailure);
    }
    EXPECT_EQ(ErrorUtils::PMGetGlobalErrorCode(), kFailure);
    // The switch is off again, but the sequence has failed: nothing runs.
    EXPECT_EQ(RunOn(doc, 3), kFailure);
    EXPECT_EQ(doc.state, 1);
    EXPECT_EQ(CmdUtils::EndCommandSequence(sequence), kFailure);
    EXPECT_EQ(doc.state, 0);
    // Outside a sequence, a failed command leaves no code behind.
    pagehost::testing::ScopedFault fails(pagehost::faults::kCommandFailsPrefix +
                                         pagehost::HexID(kSetPDFExportPrefsCmdBoss));
    EXPECT_EQ(RunOn(doc, 4), kFailure);
    EXPECT_EQ(ErrorUtils::PMGetGlobalErrorCode(), kSuccess);
}

TEST(CommandSequences, EndingAnOuterSequenceEndsTheInnerOnesLeftOpen) {
    pagehost::testing::TestHost test;
    ICommandSequence* outer = CmdUtils::BeginCommandSequence();
    ICommandSequence* inner = CmdUtils::BeginCommandSequence();
    inner->AddRef();  // the caller "forgets" to end it
    EXPECT_EQ(CmdUtils::EndCommandSequence(outer), kSuccess);
    EXPECT_EQ(pagehost::CommandSequences::Of(test.host()).Depth(), 0);
    // Ending it late changes nothing and says so.
    EXPECT_EQ(CmdUtils::EndCommandSequence(inner), kFailure);
    inner->Release();
    EXPECT_EQ(CmdUtils::EndCommandSequence(nullptr), kFailure);
}

TEST(CommandSequences, CommandsRunInATransactionOnTheirItemListsDataBase) {
    pagehost::testing::TestHost test;
    CountingDataBase doc;
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kSetPDFExportPrefsCmdBoss));
    command->SetItemList(UIDList(&doc.db, UID(1)));
    {
        pagehost::testing::ScopedFault refuse(pagehost::faults::kTransactionBeginFails);
        EXPECT_EQ(CmdUtils::ProcessCommand(command), kFailure);
    }
    EXPECT_EQ(CmdUtils::ProcessCommand(command), kSuccess);
    EXPECT_EQ(doc.db.GetTransactionDepth(), 0);
    // A database that has closed is no place to run a command.
    UIDList gone;
    {
        DataBase closed("closed");
        gone = UIDList(&closed, UID(1));
    }
    command->SetItemList(gone);
    EXPECT_EQ(CmdUtils::ProcessCommand(command), kFailure);
}

TEST(CommandSequences, TheLogKeepsDataInTheOrderSetItemsResultsAndSequenceEnds) {
    pagehost::testing::TestHost test;
    CountingDataBase doc;
    ICommandSequence* sequence = CmdUtils::BeginCommandSequence();
    sequence->SetName(PMString("Change things"));
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kSetPDFExportPrefsCmdBoss));
    UIDList items(&doc.db);
    items.Append(UID(3));
    items.Append(UID(5));
    command->SetItemList(items);
    EXPECT_EQ(command->GetItemList()->GetRef(1), UIDRef(&doc.db, UID(5)));
    EXPECT_EQ(CmdUtils::ProcessCommand(command), kSuccess);
    ErrorUtils::PMSetGlobalErrorCode(3);
    EXPECT_EQ(CmdUtils::EndCommandSequence(sequence), 3);

    const auto& entries = CommandLog::Of(test.host()).Entries();
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[1].event, CommandLog::Event::Processed);
    EXPECT_EQ(entries[1].data, (std::vector<std::string>{"items 3 5"}));
    EXPECT_EQ(entries[2].event, CommandLog::Event::GlobalErrorSet);
    EXPECT_EQ(entries[2].result, 3);
    EXPECT_EQ(entries[3].event, CommandLog::Event::SequenceEnded);
    EXPECT_EQ(entries[3].name, "Change things");
    EXPECT_EQ(entries[3].result, 3);
}

TEST(CommandSequences, WithoutAHostThereIsNoSequenceAndNoCode) {
    EXPECT_FALSE(CmdUtils::BeginCommandSequence());
    ErrorUtils::PMSetGlobalErrorCode(5);
    EXPECT_EQ(ErrorUtils::PMGetGlobalErrorCode(), kSuccess);
}

}  // namespace
