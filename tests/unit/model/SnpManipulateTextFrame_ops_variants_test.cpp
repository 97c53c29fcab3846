// The operations on text frames, their threads and the selection, in every
// deliverable, on documents the host opened: each edit is checked in the
// model, through the host's interfaces and in the saved and reopened file,
// with references taken before the command.
#include "model/SnpManipulateTextFrame.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "CmdUtils.h"
#include "ErrorUtils.h"
#include "ICommandSequence.h"
#include "IGeometry.h"
#include "ILayoutSelectionSuite.h"
#include "ISelectionManager.h"
#include "ISession.h"
#include "ITextColumnSizer.h"
#include "ITextInset.h"
#include "ITextSelectionSuite.h"
#include "ITextWrapUtils.h"
#include "ITool.h"
#include "IToolBoxUtils.h"
#include "ITransform.h"
#include "UtilsBoss.h"
#include "testing/FaultSwitch.h"
#include "unit/model/TextFrameDocs.h"

namespace {

using namespace pagelume_test;
using pagehost::testing::ScopedFault;

// Fault switch names carry the class in lower-case hexadecimal.
std::string Fault(const char* prefix, ClassID cls) {
    // The class is printed as lower-case hex after the prefix, so Fault("command-fails:", a class
    // of 0x227) gives "command-fails:0x227", which is the name a ScopedFault expects.
    char text[64];
    std::snprintf(text, sizeof text, "%s0x%x", prefix, cls.Get());
    return text;
}

// A thread of three frames over story 0 (items 1 to 3), a frame of its own
// over story 1 (item 4), a frame over the empty story 2 (item 5) and an
// image frame (item 6), all on one page.
DocumentBuilder ThreadDocument(const std::string& story0 = "Alpha beta gamma") {
    // Stories are numbered in the order they are added (0, 1, 2), and items are numbered in the
    // order they are added (1 to 6). The third TextFrame argument is the frame's position in its
    // story's thread, so positions 0, 1 and 2 chain items 1 to 3.
    DocumentBuilder builder;
    builder.Story(story0)
        .Story("Lone")
        .Story("")
        .Spread()
        .TextFrame({36, 36, 236, 136}, 0, 0)
        .TextFrame({36, 200, 236, 300}, 0, 1)
        .TextFrame({36, 400, 236, 500}, 0, 2)
        .TextFrame({300, 36, 500, 136}, 1)
        .TextFrame({300, 200, 500, 300}, 2)
        .ImageFrame({300, 400, 400, 500});
    return builder;
}

// Story 0 of ThreadDocument long enough to run through its three frames.
std::string LongStory() {
    // Sixty copies of the 15-character "Harbour lights " give 900 characters.
    std::string text;
    for (int k = 0; k < 60; ++k)
        text += "Harbour lights ";
    return text;
}

// Items of the model's first spread by id (top level).
const pagehost::PageItem* ModelItem(OpenDocument& doc, ItemId id) {
    // Only the top-level items of spread 0 are searched. A deleted frame therefore yields nullptr,
    // which the delete test checks in the model and again after reopening.
    for (const auto& item : doc.Model().spreads.at(0).items) {
        if (item.id == id)
            return &item;
    }
    return nullptr;
}

// Whether the frames of a thread show the story one after another: each
// starts where the one before it ended, the first at 0.
void ExpectFlows(OpenDocument& doc, const std::vector<ItemId>& thread) {
    SnpManipulateTextFrame frames;
    // The start expected from the next frame is the previous frame's start plus its span. For
    // example, spans of 10 and 12 require starts of 0, 10 and 22. An ASSERT failure here only ends
    // this helper, not the calling test.
    int32 next = 0;
    for (ItemId id : thread) {
        InterfacePtr<IMultiColumnTextFrame> content = Content(doc, id);
        ASSERT_TRUE(content) << "frame " << id;
        EXPECT_EQ(content->TextStart(), next) << "frame " << id;
        next = content->TextStart() + content->TextSpan();
    }
}

// Each test gets a fresh set of open documents and a fresh helper under test.
class TextFrameOps : public ::testing::Test {
protected:
    // The default story 0 is short, so it fits in the first frame. Tests that need text in later
    // frames pass LongStory().
    OpenDocument& OpenThread(const std::string& story0 = "Alpha beta gamma") {
        return docs.Open(ThreadDocument(story0));
    }
    // Holds every document a test opens; SaveAndReopen, LogSize and Processed all read from this
    // set.
    OpenTestDocuments docs;
    SnpManipulateTextFrame frames;
};

// Known text-related classes map to their names. Any other value comes back as unpadded lower-case
// hex, so 0 gives "0x0" and 0xE01 gives "0xe01".
TEST(SnpManipulateTextFrameResolveClass, NamesTheTextClassesAndGivesOthersInHex) {
    static const struct {
        uint32 cls;
        const char* name;
    } cases[] = {
        {0x201, "kTextStoryBoss"},
        {0x263, "kMultiColumnItemBoss"},
        {0x227, "kFrameItemBoss"},
        {0x6201, "kSplineItemBoss"},
        {0xB320, "kTOPSplineItemBoss"},
        {0xB318, "kTOPFrameItemBoss"},
        {0x262, "kInlineBoss"},
        {0x660F, "0x660f"},
        {0x0, "0x0"},
        {0xFFFFFFFF, "0xffffffff"},
        {0xE01, "0xe01"},
    };
    SnpManipulateTextFrame frames;
    // Twice through: the table is filled once and answers alike afterwards.
    for (int round = 0; round < 2; ++round) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            // The second round must give the same answers as the first.
            EXPECT_EQ(frames.ResolveClass(c.cls), PMString(c.name));
        }
    }
}

// A frame can be unthreaded only when it has a next frame, so the last frame of the thread and the
// lone frames answer kFalse. InspectThreadedTextFrames succeeds on any graphic frame, the image
// frame included, while the other inspections succeed only on text frames.
TEST_F(TextFrameOps, FindsTheFramesBeforeAndAfterInTheThread) {
    OpenDocument& doc = OpenThread();
    static const struct {
        ItemId frame;
        ItemId previous;  // 0: UIDRef::gNull
        ItemId next;
        bool16 threaded;
        bool16 canUnthread;
        bool16 isText;
    } cases[] = {
        {1, 0, 2, kTrue, kTrue, kTrue},     // first of the thread
        {2, 1, 3, kTrue, kTrue, kTrue},     // middle
        {3, 2, 0, kTrue, kFalse, kTrue},    // last
        {4, 0, 0, kFalse, kFalse, kTrue},   // unthreaded
        {5, 0, 0, kFalse, kFalse, kTrue},   // unthreaded, empty story
        {6, 0, 0, kFalse, kFalse, kFalse},  // an image frame
    };
    // A zero in the table stands for "no frame" and maps to UIDRef::gNull, so both directions
    // compare against a UIDRef.
    auto refOf = [&](ItemId id) { return id == 0 ? UIDRef::gNull : FrameRef(doc, id); };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frame);
        const UIDRef frame = FrameRef(doc, c.frame);
        EXPECT_EQ(frames.GetPreviousGraphicFrame(frame), refOf(c.previous));
        EXPECT_EQ(frames.GetNextGraphicFrame(frame), refOf(c.next));
        EXPECT_EQ(frames.IsThreadedTextFrame(frame), c.threaded);
        EXPECT_EQ(frames.CanUnthreadTextFrame(frame), c.canUnthread);
        EXPECT_EQ(frames.IsTextFrame(frame), c.isText);
        EXPECT_EQ(frames.GetTextContentUID(frame) != kInvalidUID, c.isText != kFalse);
        EXPECT_EQ(frames.InspectTextFrame(frame), c.isText ? kSuccess : kFailure);
        EXPECT_EQ(frames.InspectFrameList(frame), c.isText ? kSuccess : kFailure);
        EXPECT_EQ(frames.InspectThreadedTextFrames(frame), kSuccess);
    }
    // What is no graphic frame at all: the column container, a story, nothing.
    for (const UIDRef& item : {::GetUIDRef(Content(doc, 1)), StoryRef(doc, 0), UIDRef::gNull}) {
        EXPECT_EQ(frames.GetTextContentUID(item), kInvalidUID);
        EXPECT_FALSE(frames.IsTextFrame(item));
        EXPECT_EQ(frames.GetPreviousGraphicFrame(item), UIDRef::gNull);
        EXPECT_EQ(frames.InspectThreadedTextFrames(item), kFailure);
        EXPECT_EQ(frames.InspectTextFrame(item), kFailure);
        EXPECT_FALSE(frames.GetFrameTextRange(item).IsValid());
    }
    // A column leads up to its graphic frame.
    EXPECT_EQ(frames.GetGraphicFrameRef(FirstColumn(doc, 2), kTrue), FrameRef(doc, 2));
    EXPECT_EQ(frames.GetGraphicFrameRef(InterfacePtr<ITextFrameColumn>(), kTrue), UIDRef::gNull);
}

// Threading is allowed only from a text frame into a text frame whose story is empty, or into the
// first frame of a thread. Locking any story involved, whether the source's, the target's or the
// empty one, makes the answer kFalse.
TEST_F(TextFrameOps, MayThreadIntoAnEmptyStoryOrFromAThreadsEndToAThreadsStart) {
    OpenDocument& doc = OpenThread();
    static const struct {
        const char* name;
        ItemId source;
        ItemId target;
        int lockedStory;  // -1: none
        bool16 may;
    } cases[] = {
        {"last into an empty story", 3, 5, -1, kTrue},
        {"middle into an empty story", 2, 5, -1, kTrue},
        {"last into a first with text", 3, 4, -1, kTrue},
        {"alone into a thread's start", 4, 1, -1, kTrue},
        {"not the last", 1, 4, -1, kFalse},
        {"into a frame that is not first", 4, 2, -1, kFalse},
        {"from an image frame", 6, 4, -1, kFalse},
        {"into an image frame", 4, 6, -1, kFalse},
        {"the target's story locked", 3, 4, 1, kFalse},
        {"the source's story locked", 3, 5, 0, kFalse},
        {"the empty story locked", 3, 5, 2, kFalse},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The fault is held through a pointer so that only the locked cases set it. It is released
        // at the end of each iteration, so no lock leaks into the next case.
        std::unique_ptr<ScopedFault> lock;
        if (c.lockedStory >= 0)
            lock = std::make_unique<ScopedFault>("story-locked:" + std::to_string(c.lockedStory));
        // This call takes the database and two UIDs rather than UIDRefs.
        EXPECT_EQ(frames.CanThreadTextFrames(&doc.DB(), FrameRef(doc, c.source).GetUID(),
                                             FrameRef(doc, c.target).GetUID()),
                  c.may);
    }
}

TEST_F(TextFrameOps, SelectsTheTextThatAFrameShowsAndActivatesTheTextTool) {
    // LongStory is used so that frame 2, the middle of the thread, actually shows text.
    OpenDocument& doc = OpenThread(LongStory());
    InterfacePtr<ISelectionManager> manager(GetExecutionContextSession(), UseDefaultIID());
    InterfacePtr<ITextSelectionSuite> textSuite(manager, UseDefaultIID());
    ASSERT_TRUE(manager && textSuite);

    // A layout selection is replaced by the frame's text.
    UIDList items(&doc.DB());
    // The image frame is selected first so the test can see the layout selection being replaced by
    // text.
    items.Append(FrameRef(doc, 6).GetUID());
    InterfacePtr<ILayoutSelectionSuite> layoutSuite(manager, UseDefaultIID());
    ASSERT_TRUE(layoutSuite &&
                layoutSuite->SelectPageItems(items, ILayoutSelectionSuite::kReplace));
    ASSERT_EQ(frames.SelectTextInFrame(FrameRef(doc, 2), manager), kSuccess);
    RangeData selected;
    EXPECT_EQ(textSuite->GetTextSelection(&selected), StoryRef(doc, 0));
    // The selected range must equal exactly what frame 2 shows, not the whole story.
    const InDesign::TextRange shown = frames.GetFrameTextRange(FrameRef(doc, 2));
    ASSERT_TRUE(shown.IsValid());
    EXPECT_GT(shown.Length(), 0);
    EXPECT_EQ(selected, shown.GetRange());
    EXPECT_TRUE(layoutSuite->GetSelectedItems().IsEmpty());

    // Refusals select nothing new; the checking operations select nothing.
    EXPECT_EQ(frames.SelectTextInFrame(FrameRef(doc, 6), manager), kFailure);
    EXPECT_EQ(frames.SelectTextInFrame(FrameRef(doc, 1), nullptr), kFailure);
    EXPECT_EQ(frames.SelectTextInFrame(FrameRef(doc, 5), manager), kFailure);  // no text
    // These two operations succeed on any text frame, including the empty one, and fail on the
    // image frame or without a manager. The checks after the loop show they leave the earlier
    // selection as it was.
    static const struct {
        ItemId frame;
        bool withManager;
        ErrorCode result;
    } checks[] = {
        {1, true, kSuccess}, {5, true, kSuccess}, {6, true, kFailure}, {1, false, kFailure}};
    for (const auto& c : checks) {
        SCOPED_TRACE(c.frame);
        ISelectionManager* m = c.withManager ? manager.get() : nullptr;
        EXPECT_EQ(frames.SelectFrameDisplayingTextIndex(FrameRef(doc, c.frame), m), c.result);
        EXPECT_EQ(frames.SelectTextAtTextIndex(FrameRef(doc, c.frame), m), c.result);
    }
    EXPECT_EQ(textSuite->GetTextSelection(&selected), StoryRef(doc, 0));
    EXPECT_EQ(selected, shown.GetRange());

    InterfacePtr<IToolBoxUtils> tools(
        static_cast<IToolBoxUtils*>(UtilsBoss::QueryUtils(IID_ITOOLBOXUTILS)));
    ASSERT_TRUE(tools);
    InterfacePtr<IToolManager> toolbox(tools->QueryToolManager(kToolManagerBoss));
    ASSERT_TRUE(toolbox);
    {
        // While this fault is active the text tool refuses activation, so the call reports kFalse
        // and the current tool stays something else. The scope ends at the brace, so the next call
        // succeeds.
        ScopedFault refuses(Fault("tool-refuses:", kIBeamToolBoss));
        EXPECT_EQ(frames.ActivateTextEditor(), kFalse);
        EXPECT_NE(toolbox->GetCurrentToolClass(), kIBeamToolBoss);
    }
    EXPECT_EQ(frames.ActivateTextEditor(), kTrue);
    EXPECT_EQ(toolbox->GetCurrentToolClass(), kIBeamToolBoss);
    // Calling again when the text tool is already current still reports success.
    EXPECT_EQ(frames.ActivateTextEditor(), kTrue) << "already current";
}

TEST_F(TextFrameOps, ChangesTheTextWrapUnlessTheItemHasTheMode) {
    OpenDocument& doc = OpenThread();
    InterfacePtr<ITextWrapUtils> wrap(
        static_cast<ITextWrapUtils*>(UtilsBoss::QueryUtils(IID_ITEXTWRAPUTILS)));
    ASSERT_TRUE(wrap) << "the text-wrap utility (0x3734)";
    const UIDRef image = FrameRef(doc, 6);
    ASSERT_EQ(wrap->GetWrapMode(image), IStandOff::kNone);

    // The log size is taken before the call so the test can prove that asking for the current mode
    // runs no command at all.
    const std::size_t before = LogSize(docs);
    EXPECT_EQ(frames.ChangeTextWrapMode(image, IStandOff::kNone), kFailure);
    EXPECT_EQ(LogSize(docs), before) << "the current mode runs no command";

    EXPECT_EQ(frames.ChangeTextWrapMode(image, IStandOff::kBoundingBox), kSuccess);
    EXPECT_EQ(wrap->GetWrapMode(image), IStandOff::kBoundingBox);
    // Once the mode is set, asking for the same mode again is refused.
    EXPECT_EQ(frames.ChangeTextWrapMode(image, IStandOff::kBoundingBox), kFailure);

    // After the document is reopened, frame 6 keeps the new mode and frame 5 keeps none, so only
    // the targeted item changed.
    OpenDocument& again = SaveAndReopen(docs, doc, "wrap");
    EXPECT_EQ(wrap->GetWrapMode(FrameRef(again, 6)), IStandOff::kBoundingBox);
    EXPECT_EQ(wrap->GetWrapMode(FrameRef(again, 5)), IStandOff::kNone);
}

TEST_F(TextFrameOps, IncrementsTheInsetsThenFitsTheColumns) {
    OpenDocument& doc = OpenThread();
    const UIDRef frame = FrameRef(doc, 4);
    InterfacePtr<ITextInset> inset(frame, UseDefaultIID());
    ASSERT_TRUE(inset);
    // The amount is added to the current inset on all four sides, so the values build up across
    // cases: 0 stays 0, +4 gives 4, and -1.5 gives 2.5.
    static const struct {
        PMReal amount;
        PMRect insets;
    } cases[] = {
        {0, PMRect(0, 0, 0, 0)}, {4, PMRect(4, 4, 4, 4)}, {-1.5, PMRect(2.5, 2.5, 2.5, 2.5)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.amount);
        // Command counts are taken before each call, so each call must run exactly one inset
        // command followed by one columns command.
        const int insetRuns = Processed(docs, kSetTextInsetCmdBoss);
        const int columnRuns = Processed(docs, kSetTextColumnsCmdBoss);
        EXPECT_EQ(frames.IncrementTextInset(frame, c.amount), kSuccess);
        EXPECT_EQ(Processed(docs, kSetTextInsetCmdBoss), insetRuns + 1);
        EXPECT_EQ(Processed(docs, kSetTextColumnsCmdBoss), columnRuns + 1);
        EXPECT_EQ(inset->GetRectInset(), c.insets);
    }
    // The inset command's data: the single inset first, then the four.
    const CommandLog::Entry* last = CommandLog::Of(docs.host()).LastProcessed(kSetTextInsetCmdBoss);
    ASSERT_TRUE(last);
    ASSERT_GE(last->data.size(), 2u);
    EXPECT_NE(last->data[0].find("SetInset"), std::string::npos) << last->data[0];
    EXPECT_NE(last->data[1].find("SetRectInset"), std::string::npos) << last->data[1];

    // A refused inset command runs no column command.
    {
        // When the inset command fails, the column command must not run and the insets stay at 2.5
        // from the last case above.
        ScopedFault fails(Fault("command-fails:", kSetTextInsetCmdBoss));
        const int columnRuns = Processed(docs, kSetTextColumnsCmdBoss);
        EXPECT_NE(frames.IncrementTextInset(frame, 1), kSuccess);
        EXPECT_EQ(Processed(docs, kSetTextColumnsCmdBoss), columnRuns);
        EXPECT_EQ(inset->GetRectInset(), PMRect(2.5, 2.5, 2.5, 2.5));
    }
    // A story has no ITextInset, so it is refused.
    EXPECT_EQ(frames.IncrementTextInset(StoryRef(doc, 0), 1), kFailure) << "no insets";

    OpenDocument& again = SaveAndReopen(docs, doc, "inset");
    InterfacePtr<ITextInset> reopened(FrameRef(again, 4), UseDefaultIID());
    ASSERT_TRUE(reopened);
    EXPECT_EQ(reopened->GetRectInset(), PMRect(2.5, 2.5, 2.5, 2.5));
}

TEST_F(TextFrameOps, AddsAColumn) {
    OpenDocument& doc = OpenThread(LongStory());
    // LongStory is used so that reflowing across more columns can be checked with ExpectFlows.
    const UIDRef frame = FrameRef(doc, 1);
    // The container's UID is captured before the change to show that adding columns keeps the same
    // container rather than replacing it.
    const UIDRef content = ::GetUIDRef(Content(doc, 1));
    EXPECT_EQ(frames.IncrementNumberOfColumns(frame), kSuccess);
    EXPECT_EQ(frames.IncrementNumberOfColumns(frame), kSuccess);
    InterfacePtr<ITextColumnSizer> sizer(content, UseDefaultIID());
    ASSERT_TRUE(sizer) << "the column container keeps its UID";
    // Two increments, each adding one column, reach three.
    EXPECT_EQ(sizer->GetNumberOfColumns(), 3);
    EXPECT_EQ(ModelItem(doc, 1)->text.columns, 3);
    EXPECT_EQ(frames.InspectTextFrame(frame), kSuccess) << "as many columns as the sizer says";
    ExpectFlows(doc, {1, 2, 3});
    // The image frame has no columns to add to.
    EXPECT_EQ(frames.IncrementNumberOfColumns(FrameRef(doc, 6)), kFailure);

    OpenDocument& again = SaveAndReopen(docs, doc, "columns");
    EXPECT_EQ(ModelItem(again, 1)->text.columns, 3);
}

TEST_F(TextFrameOps, UnthreadsAfterAFrameAndTheTextFlowsOn) {
    OpenDocument& doc = OpenThread(LongStory());
    const UIDRef first = FrameRef(doc, 1), middle = FrameRef(doc, 2), last = FrameRef(doc, 3);
    // The last frame's container UID is captured before unthreading so the test can check the
    // frame keeps its parts.
    const UIDRef content = ::GetUIDRef(Content(doc, 3));
    // The thread is cut after the frame: the frames after it go on with a
    // story of their own.
    ASSERT_EQ(frames.UnthreadTextFrame(middle), kSuccess);
    EXPECT_EQ(frames.GetNextGraphicFrame(first), middle);
    EXPECT_EQ(frames.GetNextGraphicFrame(middle), UIDRef::gNull);
    EXPECT_EQ(frames.GetPreviousGraphicFrame(last), UIDRef::gNull);
    EXPECT_FALSE(frames.IsThreadedTextFrame(last));
    EXPECT_FALSE(frames.CanUnthreadTextFrame(middle));
    EXPECT_EQ(::GetUIDRef(Content(doc, 3)), content) << "the frame keeps its parts";
    // The frames after the cut get a new story, other than story 0, and the frame at the cut
    // becomes position 0 of that story's thread.
    EXPECT_NE(ModelItem(doc, 3)->text.story, 0);
    EXPECT_EQ(ModelItem(doc, 3)->text.thread, 0);
    ExpectFlows(doc, {1, 2});
    // The new story leaves frame 3 showing no text.
    EXPECT_TRUE(frames.GetWideStringFromTextFrame(Content(doc, 3)).IsEmpty());

    // The thread's last frame has nothing after it to cut.
    EXPECT_NE(frames.UnthreadTextFrame(middle), kSuccess);
    EXPECT_NE(frames.UnthreadTextFrame(FrameRef(doc, 6)), kSuccess);

    OpenDocument& again = SaveAndReopen(docs, doc, "unthread");
    EXPECT_EQ(frames.GetNextGraphicFrame(FrameRef(again, 1)), FrameRef(again, 2));
    EXPECT_EQ(frames.GetNextGraphicFrame(FrameRef(again, 2)), UIDRef::gNull);
    EXPECT_FALSE(frames.IsThreadedTextFrame(FrameRef(again, 3)));
}

TEST_F(TextFrameOps, DeletesTextFramesOnly) {
    OpenDocument& doc = OpenThread(LongStory());
    const UIDRef middle = FrameRef(doc, 2), last = FrameRef(doc, 3), image = FrameRef(doc, 6);
    // The count shows that refusing the image frame runs no delete command.
    const int runs = Processed(docs, kDeletePageItemCmdBoss);
    EXPECT_EQ(frames.DeleteTextFrame(image), kFailure);
    EXPECT_EQ(Processed(docs, kDeletePageItemCmdBoss), runs);

    ASSERT_EQ(frames.DeleteTextFrame(last), kSuccess);
    // The deleted frame's UID no longer has a class, while the frame before it survives and now
    // ends the thread.
    EXPECT_EQ(doc.DB().GetClass(last.GetUID()), kInvalidClass);
    EXPECT_EQ(doc.DB().GetClass(middle.GetUID()), kSplineItemBoss);
    EXPECT_EQ(frames.GetNextGraphicFrame(middle), UIDRef::gNull);
    EXPECT_EQ(ModelItem(doc, 3), nullptr);
    ExpectFlows(doc, {1, 2});

    OpenDocument& again = SaveAndReopen(docs, doc, "delete");
    EXPECT_EQ(ModelItem(again, 3), nullptr);
    EXPECT_EQ(frames.GetNextGraphicFrame(FrameRef(again, 2)), UIDRef::gNull);
}

TEST_F(TextFrameOps, ThreadsFramesGivingTheTargetsTextToTheSourcesStory) {
    // The target's own text ("Lone") is appended to story 0 after the existing text, and the
    // target joins the thread at position 3.
    OpenDocument& doc = OpenThread(LongStory());
    const UIDRef last = FrameRef(doc, 3), lone = FrameRef(doc, 4);
    const std::u16string before = TextOf(doc, 0);
    ASSERT_EQ(frames.ThreadTextFrames(&doc.DB(), last.GetUID(), lone.GetUID()), kSuccess);
    // A successful thread leaves the global error code at kSuccess.
    EXPECT_EQ(ErrorUtils::PMGetGlobalErrorCode(), kSuccess);
    EXPECT_EQ(frames.GetNextGraphicFrame(last), lone);
    EXPECT_EQ(ModelItem(doc, 4)->text.story, 0);
    EXPECT_EQ(ModelItem(doc, 4)->text.thread, 3);
    const std::u16string after = TextOf(doc, 0);
    EXPECT_EQ(after.substr(0, before.size()), before);
    EXPECT_NE(after.find(u"Lone", before.size()), std::u16string::npos);
    ExpectFlows(doc, {1, 2, 3, 4});

    // Into an empty story nothing moves; the thread command still runs.
    const int runs = Processed(docs, kThreadTextFramesCmdBoss);
    ASSERT_EQ(frames.ThreadTextFrames(&doc.DB(), lone.GetUID(), FrameRef(doc, 5).GetUID()),
              kSuccess);
    EXPECT_EQ(Processed(docs, kThreadTextFramesCmdBoss), runs + 1);
    EXPECT_EQ(frames.GetNextGraphicFrame(lone), FrameRef(doc, 5));
    EXPECT_EQ(TextOf(doc, 0), after);

    OpenDocument& again = SaveAndReopen(docs, doc, "thread");
    EXPECT_EQ(TextOf(again, 0), after);
    EXPECT_EQ(frames.GetNextGraphicFrame(FrameRef(again, 3)), FrameRef(again, 4));
    EXPECT_EQ(frames.GetNextGraphicFrame(FrameRef(again, 4)), FrameRef(again, 5));
}

TEST_F(TextFrameOps, AFailedThreadLeavesTheDocumentAsItWas) {
    OpenDocument& doc = OpenThread();
    // A copy of the whole model is taken before any attempt so each failure can be compared
    // against it.
    const pagehost::Document model = doc.Model();
    static const struct {
        const char* name;
        std::string fault;
    } cases[] = {
        {"the thread command fails", Fault("command-fails:", kThreadTextFramesCmdBoss)},
        {"no thread command", Fault("command-create-fails:", kThreadTextFramesCmdBoss)},
        {"the target's story is locked", "story-locked:1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedFault fault(c.fault);
        // Inside a sequence of the caller's the code stays set until it ends.
        ICommandSequence* outer = CmdUtils::BeginCommandSequence();
        ASSERT_TRUE(outer);
        const ErrorCode result = frames.ThreadTextFrames(&doc.DB(), FrameRef(doc, 3).GetUID(),
                                                         FrameRef(doc, 4).GetUID());
        EXPECT_NE(result, kSuccess);
        EXPECT_EQ(ErrorUtils::PMGetGlobalErrorCode(), result);
        CmdUtils::EndCommandSequence(outer);
        EXPECT_EQ(ErrorUtils::PMGetGlobalErrorCode(), kSuccess);
        // Equality with the saved model shows that text already moved into story 0 was put back.
        EXPECT_TRUE(doc.Model() == model) << "the moved text came back";
    }
}

TEST_F(TextFrameOps, MakesALinkedFrameTenPointsToTheRight) {
    OpenDocument& doc = OpenThread(LongStory());
    const UIDRef last = FrameRef(doc, 3);
    InterfacePtr<IGeometry> oldGeometry(last, UseDefaultIID());
    ASSERT_TRUE(oldGeometry);
    // Boxes are compared in parent coordinates. For example, an old box with right edge 236 and
    // width 200 requires the new box to start at 246 and end at 446, at the same top and bottom.
    const PMRect oldBox = oldGeometry->GetBoundingBox(InnerToParentMatrix(oldGeometry));

    const UIDRef made = frames.CreateAndThreadTextFrame(last);
    ASSERT_NE(made, UIDRef::gNull);
    EXPECT_EQ(ErrorUtils::PMGetGlobalErrorCode(), kSuccess);
    InterfacePtr<IGeometry> geometry(made, UseDefaultIID());
    ASSERT_TRUE(geometry);
    const PMRect box = geometry->GetBoundingBox(InnerToParentMatrix(geometry));
    EXPECT_DOUBLE_EQ(box.Left(), oldBox.Right() + 10);
    EXPECT_DOUBLE_EQ(box.Width(), oldBox.Width());
    EXPECT_DOUBLE_EQ(box.Top(), oldBox.Top());
    EXPECT_DOUBLE_EQ(box.Bottom(), oldBox.Bottom());
    EXPECT_EQ(frames.GetNextGraphicFrame(last), made);
    EXPECT_EQ(frames.GetPreviousGraphicFrame(made), last);
    EXPECT_EQ(frames.InspectTextFrame(made), kSuccess);
    // The source frame keeps its class and is not replaced.
    EXPECT_EQ(doc.DB().GetClass(last.GetUID()), kSplineItemBoss);

    // In the model: a frame of story 0 at thread position 3 on the old
    // frame's page, 10 points to its right.
    const auto& items = doc.Model().spreads.at(0).items;
    // The new frame is appended after the six built items, so it is the seventh and last.
    ASSERT_EQ(items.size(), 7u);
    const pagehost::PageItem& added = items.back();
    const pagehost::PageItem& old = *ModelItem(doc, 3);
    EXPECT_EQ(added.type, pagehost::ItemType::TextFrame);
    EXPECT_EQ(added.text.story, 0);
    EXPECT_EQ(added.text.thread, 3);
    EXPECT_EQ(added.page, old.page);
    EXPECT_DOUBLE_EQ(added.bounds.left, old.bounds.right + 10);
    EXPECT_DOUBLE_EQ(added.bounds.Width(), old.bounds.Width());
    EXPECT_DOUBLE_EQ(added.bounds.top, old.bounds.top);
    EXPECT_DOUBLE_EQ(added.bounds.bottom, old.bounds.bottom);
    // The text must run on from frame 3 into the new frame.
    ExpectFlows(doc, {1, 2, 3, added.id});

    OpenDocument& again = SaveAndReopen(docs, doc, "create");
    EXPECT_EQ(frames.GetNextGraphicFrame(FrameRef(again, 3)), FrameRef(again, added.id));
}

// Every case must end with no new frame, the thread unchanged and a null result, whether the
// thread command fails, cannot be created, is blocked by a lock, or the source is the image frame.
TEST_F(TextFrameOps, AFrameThatCannotBeLinkedIsNotLeftBehind) {
    OpenDocument& doc = OpenThread();
    const pagehost::Document model = doc.Model();
    static const struct {
        const char* name;
        ItemId frame;
        std::string fault;
    } cases[] = {
        {"the thread command fails", 3, Fault("command-fails:", kThreadTextFramesCmdBoss)},
        {"no thread command", 3, Fault("command-create-fails:", kThreadTextFramesCmdBoss)},
        {"the story is locked", 3, "story-locked:0"},
        {"no text frame", 6, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The image case sets no fault, so the fault is created only when a name is given.
        std::unique_ptr<ScopedFault> fault;
        if (!c.fault.empty())
            fault = std::make_unique<ScopedFault>(c.fault);
        ICommandSequence* outer = CmdUtils::BeginCommandSequence();
        ASSERT_TRUE(outer);
        EXPECT_EQ(frames.CreateAndThreadTextFrame(FrameRef(doc, c.frame)), UIDRef::gNull);
        // All of these cases report kFailure as the global error, not a command-specific code,
        // while the caller's sequence is still open.
        EXPECT_EQ(ErrorUtils::PMGetGlobalErrorCode(), kFailure);
        CmdUtils::EndCommandSequence(outer);
        // Model equality shows the frame created before the failed link was removed again.
        EXPECT_TRUE(doc.Model() == model) << "no unlinked frame stays";
        EXPECT_EQ(frames.GetNextGraphicFrame(FrameRef(doc, 3)), UIDRef::gNull);
    }
}

}  // namespace
