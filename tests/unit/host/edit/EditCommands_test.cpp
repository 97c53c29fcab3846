// Commands that edit open documents, checked where it counts: the model,
// the host's interfaces, references held from before the command, and the
// file saved and opened again. A command that answers success and changes
// nothing fails these tests.
#include <gtest/gtest.h>

#include <boost/shared_ptr.hpp>
#include <string>
#include <vector>

#include "CmdUtils.h"
#include "ErrorUtils.h"
#include "HostIDs.h"
#include "ICommand.h"
#include "ICommandSequence.h"
#include "IFrameList.h"
#include "IGraphicFrameData.h"
#include "IHierarchy.h"
#include "IItemLockData.h"
#include "IMultiColumnTextFrame.h"
#include "IParcel.h"
#include "IParcelList.h"
#include "IRangeData.h"
#include "ITextColumnData.h"
#include "ITextColumnSizer.h"
#include "ITextFrameColumn.h"
#include "ITextInset.h"
#include "ITextModel.h"
#include "ITextModelCmds.h"
#include "ITextParcelList.h"
#include "IUIDData.h"
#include "InterfacePtr.h"
#include "core/CommandLog.h"
#include "core/FaultSwitches.h"
#include "core/Unicode.h"
#include "document/TextLayout.h"
#include "format/DocumentReader.h"
#include "format/DocumentWriter.h"
#include "testing/FaultSwitch.h"
#include "../document/OpenTestDocument.h"

namespace {

using namespace pagehost;
using pagehost::testing::OpenTestDocuments;
using pagehost::testing::ScopedFault;

// Converts a UTF-8 literal to the UTF-16 the model stores. Malformed bytes are refused rather than
// replaced, so an expected string is never quietly altered before it is compared.
std::u16string U(const char* utf8) {
    return Utf8ToUtf16(utf8, Malformed::kRefuse).value();
}

// Each test gets one freshly opened document. Items are named by builder ids, stories by index,
// and helpers turn both into UIDRefs in that document's database.
struct EditFixture : ::testing::Test {
    // Story 0 runs through frames 1 and 2; story 1 sits in frame 3 (two
    // columns); frame 4 is an image.
    EditFixture()
        : doc(docs.Open(DocumentBuilder()
                            .Story("Hello world")
                            .Story("Second story")
                            .Spread(1)
                            .TextFrame({36, 36, 300, 200}, 0, 0)
                            .TextFrame({36, 300, 300, 500}, 0, 1)
                            .TextFrame({320, 36, 560, 400}, 1)
                            .Columns(2)
                            .ImageFrame({0, 600, 100, 700})
                            .Build())) {}

    // Throws std::out_of_range for an id the builder never placed, so a wrong id fails loudly
    // instead of yielding a stray UID.
    UIDRef Item(ItemId id) { return UIDRef(&doc.DB(), doc.Nodes().items.at(id)); }
    UIDRef Story(int index) {
        // The index is cast because the stories are a vector indexed by size_t.
        return UIDRef(&doc.DB(), doc.Nodes().stories.at(static_cast<std::size_t>(index)));
    }
    // Answers the text content UID under a graphic frame. An item without IGraphicFrameData gives
    // kInvalidUID instead of a null interface.
    UIDRef Content(ItemId id) {
        InterfacePtr<IGraphicFrameData> frame(Item(id), UseDefaultIID());
        return UIDRef(&doc.DB(), frame ? frame->GetTextContentUID() : kInvalidUID);
    }
    std::string Text(int story) {
        // Uses kReplace, unlike U, so reading the model back always yields a comparable string.
        return Utf16ToUtf8(doc.Model().stories.at(static_cast<std::size_t>(story)).text,
                           Malformed::kReplace)
            .value();
    }
    // Saves, opens the file again and answers its model.
    Document Reopened() {
        // Every call writes to the same path, overwriting the last save, and reads the file back
        // before it can change again.
        const auto file = docs.host().Home() / "saved.json";
        doc.WriteTo(file);
        return ReadDocumentFile(file);
    }
    ErrorCode Process(ICommand* command) {
        // Takes ownership of the raw command so it is released on return. A null command counts as
        // kFailure, so refusal at creation and refusal when processed compare alike.
        InterfacePtr<ICommand> held(command);
        return held ? CmdUtils::ProcessCommand(held) : kFailure;
    }
    ICommand* Make(ClassID cls, const UIDList& items) {
        // The caller owns the returned command and must release it, usually by handing it to
        // Process or wrapping it in an InterfacePtr.
        ICommand* command = CmdUtils::CreateCommand(cls);
        if (command)
            command->SetItemList(items);
        return command;
    }

    // docs must stay declared before doc. Members are built in declaration order, and doc's
    // initializer calls docs.Open.
    OpenTestDocuments docs;
    OpenDocument& doc;
};

// Each case opens its own document under its own file name, so edits never accumulate between
// cases.
TEST_F(EditFixture, TextCommandsChangeTheStoryTheInterfacesAndTheFile) {
    static const struct {
        const char* name;
        int op;  // 0 insert, 1 delete, 2 replace
        // Offsets and lengths are in UTF-16 units. "Hello world" is 11 units, so 11 is the end,
        // just before the final return. The pair case replaces the one unit "H" with two units.
        int32 at, length;
        const char* text;
        const char* want;
    } cases[] = {
        {"insert at the start", 0, 0, 0, ">> ", ">> Hello world"},
        {"insert at the end", 0, 11, 0, "!", "Hello world!"},
        {"delete a word", 1, 5, 6, "", "Hello"},
        {"replace a word", 2, 6, 5, "there", "Hello there"},
        {"replace with a pair", 2, 0, 1, "\xF0\x9F\x98\x80",
         "\xF0\x9F\x98\x80"
         "ello world"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Item 1 is the only frame here and shows story 0.
        OpenDocument& d = docs.Open(
            DocumentBuilder().Story("Hello world").Spread(1).TextFrame({0, 0, 300, 300}, 0).Build(),
            std::string(c.name) + ".json");
        const UIDRef story(&d.DB(), d.Nodes().stories[0]);
        const UIDRef frame(&d.DB(), d.Nodes().items.at(1));
        InterfacePtr<ITextModel> model(story, UseDefaultIID());
        InterfacePtr<ITextModelCmds> cmds(story, UseDefaultIID());
        ASSERT_TRUE(model && cmds);
        // The replacement text is built from the case's UTF-8 bytes, so the emoji case inserts a
        // surrogate pair.
        auto text = boost::shared_ptr<WideString>(new WideString(PMString(c.text)));
        InterfacePtr<ICommand> command(c.op == 0 ? cmds->InsertCmd(c.at, text, kFalse)
                                       : c.op == 1
                                           ? cmds->DeleteCmd(c.at, c.length, kFalse)
                                           : cmds->ReplaceCmd(c.at, c.length, text, kFalse, kTrue));
        ASSERT_TRUE(command);
        // Processing, not creation, must succeed, and the effects are then checked in the model,
        // the interfaces held from before, and the saved file.
        ASSERT_EQ(CmdUtils::ProcessCommand(command), kSuccess);
        const std::u16string want = U(c.want);
        EXPECT_EQ(d.Model().stories[0].text, want);
        // The held story and frame are the same objects, and see the edit.
        EXPECT_EQ(model->TotalLength(), static_cast<int32>(want.size()) + 1);
        EXPECT_EQ(::GetUIDRef(model), story);
        // The frame keeps its class after a text edit, so the edit did not replace it.
        EXPECT_EQ(d.DB().GetClass(frame.GetUID()), kSplineItemBoss);
        // The frame node's first child is its multi-column text frame. Its span matching the new
        // length shows the text was composed again.
        InterfacePtr<IMultiColumnTextFrame> shown(
            &d.DB(), d.Nodes().Find(frame.GetUID())->children[0], UseDefaultIID());
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->TextSpan(), static_cast<int32>(want.size()) + 1) << "composed again";
        // Only the emoji case replaces at offset 0, so only it expects the model to hold surrogate
        // pairs.
        EXPECT_EQ(model->HoldsSurrogatePairs(), c.op == 2 && c.at == 0 ? kTrue : kFalse);
        // All cases share one file name. Each save is read back at once, before the next case
        // overwrites it.
        const auto file = docs.host().Home() / "t.json";
        d.WriteTo(file);
        EXPECT_EQ(ReadDocumentFile(file).stories[0].text, want);
    }
}

TEST_F(EditFixture, TextCommandsRefuseWhatNamesNoStretchOrSplitsAPair) {
    // The document starts unmodified. Every refusal below happens when the command is created,
    // which returns a null command.
    ASSERT_EQ(doc.DB().IsModified(), kFalse);
    InterfacePtr<ITextModelCmds> cmds(Story(0), UseDefaultIID());
    auto text = boost::shared_ptr<WideString>(new WideString(PMString("x")));
    // Past the text, the final return, empty, negative, a null text.
    EXPECT_FALSE(InterfacePtr<ICommand>(cmds->InsertCmd(12, text, kFalse)));
    EXPECT_FALSE(InterfacePtr<ICommand>(cmds->InsertCmd(-1, text, kFalse)));
    EXPECT_FALSE(InterfacePtr<ICommand>(cmds->InsertCmd(0, nullptr, kFalse)));
    EXPECT_FALSE(InterfacePtr<ICommand>(cmds->DeleteCmd(0, 12, kFalse)));
    EXPECT_FALSE(InterfacePtr<ICommand>(cmds->DeleteCmd(3, 0, kFalse)));
    EXPECT_FALSE(InterfacePtr<ICommand>(cmds->ReplaceCmd(11, 1, text, kFalse, kTrue)));

    // A pair is never split: put one in, then cut into it.
    auto pair = boost::shared_ptr<WideString>(new WideString(PMString("\xF0\x9F\x98\x80")));
    // After this insert the pair occupies units 0 and 1, ahead of "Hello world".
    ASSERT_EQ(Process(cmds->InsertCmd(0, pair, kFalse)), kSuccess);
    const Document before = doc.Model();
    // Each of these lands inside the pair: inserting between its halves, deleting from its low
    // half on, or deleting only its high half. These are refused when processed, not when created.
    EXPECT_EQ(Process(cmds->InsertCmd(1, text, kFalse)), kFailure);
    EXPECT_EQ(Process(cmds->DeleteCmd(1, 2, kFalse)), kFailure);
    EXPECT_EQ(Process(cmds->DeleteCmd(0, 1, kFalse)), kFailure);
    // The whole model is compared, so a partial change before refusal would also fail.
    EXPECT_EQ(doc.Model(), before);
}

TEST_F(EditFixture, ALockedStoryRefusesEditsAndSaysSo) {
    // The fault locks story 0 for this scope only; its name is the prefix followed by the story
    // index.
    ScopedFault locked(faults::kStoryLockedPrefix + std::string("0"));
    InterfacePtr<IItemLockData> locks(Story(0), UseDefaultIID());
    ASSERT_TRUE(locks);
    EXPECT_TRUE(locks->GetInsertLock());
    // Story 1 stays unlocked, so the lock is per story.
    EXPECT_FALSE(InterfacePtr<IItemLockData>(Story(1), UseDefaultIID())->GetInsertLock());
    const Document before = doc.Model();
    InterfacePtr<ITextModelCmds> cmds(Story(0), UseDefaultIID());
    auto text = boost::shared_ptr<WideString>(new WideString(PMString("x")));
    EXPECT_EQ(Process(cmds->InsertCmd(0, text, kFalse)), kFailure);
    // Unthreading after frame 1 and deleting frame 2 would both change story 0, so both must be
    // refused along with the text edit.
    EXPECT_EQ(Process(Make(kUnthreadTextFrameCmdBoss, UIDList(Content(1)))), kFailure);
    EXPECT_EQ(Process(Make(kDeletePageItemCmdBoss, UIDList(Item(2)))), kFailure);
    EXPECT_EQ(doc.Model(), before);
}

TEST_F(EditFixture, DeletedItemsResolveToNothingWhileHeldReferencesStaySafe) {
    // References are taken before the delete to check afterwards that deleted ones resolve to
    // nothing and kept ones are unchanged.
    const UIDRef frame = Item(3);
    const UIDRef content = Content(3);
    const UIDRef story = Story(1);
    const UIDRef kept = Item(1);
    const UIDRef keptStory = Story(0);
    InterfacePtr<ITextModel> held(story, UseDefaultIID());
    // Frame 3 has two columns, so children[1] of its content node is the second column.
    InterfacePtr<IHierarchy> heldColumn(&doc.DB(), doc.Nodes().Find(content.GetUID())->children[1],
                                        UseDefaultIID());
    ASSERT_TRUE(held && heldColumn);

    // Frame 3 was story 1's only frame, so the delete also removes the story.
    ASSERT_EQ(Process(Make(kDeletePageItemCmdBoss, UIDList(frame))), kSuccess);
    // The frame, its parts and its story (its only frame went) are gone.
    for (const UIDRef& gone : {frame, content, story, ::GetUIDRef(heldColumn)}) {
        EXPECT_EQ(doc.DB().GetClass(gone.GetUID()), kInvalidClass);
        EXPECT_FALSE(InterfacePtr<IHierarchy>(gone, UseDefaultIID()));
    }
    // What a plug-in still holds answers nothing, and does not crash.
    EXPECT_EQ(held->TotalLength(), 0);
    EXPECT_EQ(heldColumn->GetChildCount(), 0);
    EXPECT_EQ(heldColumn->GetParentUID(), kInvalidUID);
    // The rest keeps its UIDs.
    EXPECT_EQ(Item(1), kept);
    EXPECT_EQ(Story(0), keptStory);
    EXPECT_EQ(doc.Model().stories.size(), 1u);
    const Document again = Reopened();
    EXPECT_EQ(again.stories.size(), 1u);
    // The spread held four items, and one was deleted.
    EXPECT_EQ(again.spreads[0].items.size(), 3u);
    // A deleted UID is never handed out again.
    EXPECT_EQ(doc.DB().NewObject(kSplineItemBoss, frame.GetUID()), kInvalidUID);
}

TEST_F(EditFixture, UnthreadingAndThreadingAgainKeepTheFramesAndJoinTheText) {
    const UIDRef second = Item(2);
    InterfacePtr<IMultiColumnTextFrame> first(Content(1), UseDefaultIID());
    ASSERT_FALSE(first->IsLastFrameInThread());

    // Unthreading takes the frame's text content, not the frame item; the text after frame 1 moves
    // into a new story.
    ASSERT_EQ(Process(Make(kUnthreadTextFrameCmdBoss, UIDList(Content(1)))), kSuccess);
    EXPECT_TRUE(first->IsLastFrameInThread());
    ASSERT_EQ(doc.Model().stories.size(), 3u);
    // items[1] is frame 2 in builder order, now showing the new story at index 2.
    EXPECT_EQ(doc.Model().spreads[0].items[1].text.story, 2) << "a new story for the rest";
    EXPECT_EQ(Item(2), second);
    // The last frame of a thread cannot be unthreaded.
    EXPECT_EQ(Process(Make(kUnthreadTextFrameCmdBoss, UIDList(Content(1)))), kFailure);

    // Thread frame 3 (story 1, "Second story") after frame 1.
    UIDList pair(&doc.DB());
    // Order matters: the second entry is threaded after the first.
    pair.Append(Content(1).GetUID());
    pair.Append(Content(3).GetUID());
    ASSERT_EQ(Process(Make(kThreadTextFramesCmdBoss, pair)), kSuccess);
    // Story 1 is absorbed into story 0, leaving story 0 and the story split off earlier. Frame 1
    // now ends at "Hello world", so the joined text has no space.
    ASSERT_EQ(doc.Model().stories.size(), 2u);
    EXPECT_EQ(Text(0), "Hello worldSecond story");
    InterfacePtr<IFrameList> list(first->QueryFrameList());
    // Frame 1 contributes one column and frame 3 two, so the thread has three.
    EXPECT_EQ(list->GetFrameCount(), 3) << "one column, then two";
    const Document again = Reopened();
    EXPECT_EQ(again.stories[0].text, U("Hello worldSecond story"));
}

TEST_F(EditFixture, InsetsAndColumnsChangeTheComposedColumns) {
    InterfacePtr<ITextColumnSizer> sizer(Content(3), UseDefaultIID());
    ASSERT_TRUE(sizer);
    EXPECT_EQ(sizer->GetNumberOfColumns(), 2);
    // Frame 3 is 320 to 560, 240 wide. Per the comment, the two columns share 240 minus a 12
    // gutter.
    const PMReal before = sizer->GetColumnWidth();  // (240 - 12) / 2
    EXPECT_DOUBLE_EQ(before, 114);
    // The first column's UID is kept to show a column change adds columns instead of rebuilding
    // them.
    const UID firstColumn = doc.Nodes().Find(Content(3).GetUID())->children[0];

    {
        // The inset values are set on the command's own ITextInset before it is processed.
        InterfacePtr<ICommand> inset(Make(kSetTextInsetCmdBoss, UIDList(Item(3))));
        InterfacePtr<ITextInset> data(inset, UseDefaultIID());
        data->SetInset(4);
        data->SetRectInset(PMRect(10, 4, 10, 4));
        ASSERT_EQ(CmdUtils::ProcessCommand(inset), kSuccess);
        // The log records the data calls in the order made, then the item list as its UID.
        const auto* entry = CommandLog::Of(docs.host()).LastProcessed(kSetTextInsetCmdBoss);
        ASSERT_TRUE(entry);
        EXPECT_EQ(entry->data, (std::vector<std::string>{
                                   "ITextInset.SetInset 4", "ITextInset.SetRectInset 10 4 10 4",
                                   "items " + std::to_string(Item(3).GetUID().Get())}));
    }
    // A left and right inset of 10 leave 240 - 20 = 220. With the 12 gutter, (220 - 12) / 2 = 104.
    EXPECT_DOUBLE_EQ(sizer->GetColumnWidth(), 104);
    EXPECT_EQ(InterfacePtr<ITextInset>(Item(3), UseDefaultIID())->GetRectInset(),
              PMRect(10, 4, 10, 4));

    // Only the column count is checked afterwards. The other settings are passed as -1.
    InterfacePtr<ICommand> columns(Make(kSetTextColumnsCmdBoss, UIDList(Item(3))));
    InterfacePtr<ITextColumnData> data(columns, UseDefaultIID());
    data->SetNumberOfColumns(3);
    data->SetGutterWidth(-1.0);
    data->SetFixedColumnMode(-1);
    data->SetFixedColumnWidth(-1.0);
    ASSERT_EQ(CmdUtils::ProcessCommand(columns), kSuccess);
    EXPECT_EQ(sizer->GetNumberOfColumns(), 3);
    EXPECT_EQ(doc.Nodes().Find(Content(3).GetUID())->children[0], firstColumn);
    // The new third column resolves as a column interface, so it exists in the database and not
    // only in the model.
    InterfacePtr<ITextFrameColumn> third(
        &doc.DB(), doc.Nodes().Find(Content(3).GetUID())->children[2], UseDefaultIID());
    ASSERT_TRUE(third);
    const Document again = Reopened();
    // items[2] is frame 3 in the reopened model.
    EXPECT_EQ(again.spreads[0].items[2].text.columns, 3);
    EXPECT_EQ(again.spreads[0].items[2].text.insets, (Rect{10, 4, 10, 4}));
}

TEST_F(EditFixture, WrongItemsMissingDataAndValuesOutOfRangeChangeNothing) {
    const Document before = doc.Model();
    UIDList page(&doc.DB());
    // The first page's UID, used as an item that is not a frame.
    page.Append(doc.Nodes().pageList[0]);
    // Insets on an image frame and on a page; no data set at all.
    {
        // Item 4 is an image frame. The same command is then retried on a page, and both must
        // fail.
        InterfacePtr<ICommand> c(Make(kSetTextInsetCmdBoss, UIDList(Item(4))));
        InterfacePtr<ITextInset>(c, UseDefaultIID())->SetInset(2);
        EXPECT_EQ(CmdUtils::ProcessCommand(c), kFailure);
        c->SetItemList(page);
        EXPECT_EQ(CmdUtils::ProcessCommand(c), kFailure);
    }
    // No inset data is set at all.
    EXPECT_EQ(Process(Make(kSetTextInsetCmdBoss, UIDList(Item(3)))), kFailure);
    {
        InterfacePtr<ICommand> c(Make(kSetTextInsetCmdBoss, UIDList(Item(3))));
        // Insets of 200 on each side exceed the frame's 240 width.
        InterfacePtr<ITextInset>(c, UseDefaultIID())->SetRectInset(PMRect(200, 0, 200, 0));
        EXPECT_EQ(CmdUtils::ProcessCommand(c), kFailure) << "no room left";
    }
    {
        InterfacePtr<ICommand> c(Make(kSetTextColumnsCmdBoss, UIDList(Item(3))));
        // A count of 41 columns must be refused.
        InterfacePtr<ITextColumnData>(c, UseDefaultIID())->SetNumberOfColumns(41);
        EXPECT_EQ(CmdUtils::ProcessCommand(c), kFailure);
    }
    EXPECT_EQ(Process(Make(kDeletePageItemCmdBoss, page)), kFailure);
    EXPECT_EQ(Process(Make(kDeletePageItemCmdBoss, UIDList(&doc.DB()))), kFailure);
    // Threading needs two frames and gets one. Unthreading is given the frame item instead of its
    // text content.
    EXPECT_EQ(Process(Make(kThreadTextFramesCmdBoss, UIDList(Content(1)))), kFailure);
    EXPECT_EQ(Process(Make(kUnthreadTextFrameCmdBoss, UIDList(Item(1)))), kFailure);
    {
        // Copy a range without saying where from.
        InterfacePtr<ICommand> c(Make(kCopyStoryRangeCmdBoss, UIDList(Story(1))));
        // The source and target ranges are separate IRangeData interfaces on one command. No
        // IUIDData is set, so there is no source story.
        InterfacePtr<IRangeData>(c, IID_IRANGEDATA)->Set(RangeData(0, 5));
        InterfacePtr<IRangeData>(c, IID_ITARGETRANGEDATA)->Set(RangeData(0, 0));
        EXPECT_EQ(CmdUtils::ProcessCommand(c), kFailure);
    }
    {
        // The fault forces the delete command itself to fail; the model must still not change.
        ScopedFault missing(faults::kCommandFailsPrefix + HexID(kDeletePageItemCmdBoss));
        EXPECT_EQ(Process(Make(kDeletePageItemCmdBoss, UIDList(Item(4)))), kFailure);
    }
    EXPECT_EQ(doc.Model(), before);
}

TEST_F(EditFixture, CopyStoryRangeCopiesTextBetweenStories) {
    InterfacePtr<ICommand> c(Make(kCopyStoryRangeCmdBoss, UIDList(Story(1))));
    // The source is story 0, range (0,5), "Hello". The target range (0,6) in story 1 covers
    // "Second", so "Second story" becomes "Hello story" and story 0 is unchanged.
    InterfacePtr<IUIDData>(c, UseDefaultIID())->Set(Story(0));
    InterfacePtr<IRangeData>(c, IID_IRANGEDATA)->Set(RangeData(0, 5));
    InterfacePtr<IRangeData>(c, IID_ITARGETRANGEDATA)->Set(RangeData(0, 6));
    ASSERT_EQ(CmdUtils::ProcessCommand(c), kSuccess);
    EXPECT_EQ(Text(1), "Hello story");
    EXPECT_EQ(Text(0), "Hello world");
}

TEST_F(EditFixture, AFailedSequencePutsTheDocumentBackWithItsUIDs) {
    const Document before = doc.Model();
    const UIDRef frame = Item(3);
    const UIDRef story = Story(1);
    // Commands processed until the sequence ends can be undone together.
    ICommandSequence* sequence = CmdUtils::BeginCommandSequence();
    InterfacePtr<ITextModelCmds> cmds(Story(0), UseDefaultIID());
    auto text = boost::shared_ptr<WideString>(new WideString(PMString("changed ")));
    ASSERT_EQ(Process(cmds->InsertCmd(0, text, kFalse)), kSuccess);
    ASSERT_EQ(Process(Make(kDeletePageItemCmdBoss, UIDList(frame))), kSuccess);
    EXPECT_EQ(doc.DB().GetClass(frame.GetUID()), kInvalidClass);
    // Setting the global error before ending makes the whole sequence fail, undoing both the
    // insert and the delete.
    ErrorUtils::PMSetGlobalErrorCode(kFailure);
    EXPECT_EQ(CmdUtils::EndCommandSequence(sequence), kFailure);

    EXPECT_EQ(doc.Model(), before);
    // The restored frame and story reuse their original UIDs, not new ones.
    EXPECT_EQ(Item(3), frame) << "the deleted frame is back under its UID";
    EXPECT_EQ(Story(1), story);
    InterfacePtr<ITextModel> model(story, UseDefaultIID());
    ASSERT_TRUE(model);
    // "Second story" is 12 units plus the final return.
    EXPECT_EQ(model->TotalLength(), 13);
    EXPECT_EQ(Reopened().stories.size(), 2u);
}

TEST_F(EditFixture, ParcelsAreColumnsAndAnEditComposesOnlyItsThread) {
    InterfacePtr<ITextModel> model(Story(0), UseDefaultIID());
    // Offset 3 of "Hello world" lies in frame 1, so a parcel list exists and is already composed.
    InterfacePtr<ITextParcelList> parcels(model->QueryTextParcelList(3));
    ASSERT_TRUE(parcels);
    EXPECT_FALSE(parcels->GetNeedsComposing());
    const ParcelKey key = parcels->GetParcelContaining(3);
    ASSERT_NE(key, kInvalidParcelKey);
    InterfacePtr<IParcelList> list(parcels, UseDefaultIID());
    InterfacePtr<IParcel> parcel(list->QueryParcel(key));
    ASSERT_TRUE(parcel);
    EXPECT_EQ(parcel->GetParcelKey(), key);
    InterfacePtr<ITextFrameColumn> column(parcel->QueryFrame());
    const RangeData range = parcels->GetTextRange(key);
    // A parcel is one column, and its text range matches that column's start and span.
    EXPECT_EQ(range.Start(), column->TextStart());
    EXPECT_EQ(range.Length(), column->TextSpan());
    EXPECT_EQ(parcels->GetTextModelRef(), Story(0));
    EXPECT_FALSE(parcels->GetIsOverset(kTrue));
    // TotalLength is past the final return, where no parcel list exists.
    EXPECT_FALSE(model->QueryTextParcelList(model->TotalLength()));

    // Both threads are composed; an edit of story 1 keeps story 0's.
    InterfacePtr<ITextParcelList>(
        InterfacePtr<ITextModel>(Story(1), UseDefaultIID())->QueryTextParcelList(0))
        ->GetIsOverset(kTrue);
    // The overset query above composed story 1's thread too. The layout counts threads kept when
    // an edit recomposes another, so editing story 1 should raise the count by one for story 0's
    // thread.
    TextLayout* layout = TextLayoutOf(model);
    const int kept = layout->KeptThreads();
    InterfacePtr<ITextModelCmds> cmds(Story(1), UseDefaultIID());
    auto text = boost::shared_ptr<WideString>(new WideString(PMString("More ")));
    ASSERT_EQ(Process(cmds->InsertCmd(0, text, kFalse)), kSuccess);
    EXPECT_EQ(layout->KeptThreads(), kept + 1);
}

}  // namespace
