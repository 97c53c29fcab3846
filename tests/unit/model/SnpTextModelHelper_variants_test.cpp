// Parcels, overset tests and the commands that change a story's text, in
// every deliverable, on documents the host opened; each edit is checked in
// the model, through the host's interfaces and in the saved and reopened
// file.
#include "model/SnpTextModelHelper.h"

#include <gtest/gtest.h>

#include <boost/make_shared.hpp>

#include <string>

#include "CPMUnknown.h"
#include "IParcel.h"
#include "IParcelList.h"
#include "model/SnpManipulateTextFrame.h"
#include "testing/FaultSwitch.h"
#include "unit/model/TextFrameDocs.h"

namespace {

using namespace pagelume_test;
using pagehost::testing::ScopedFault;

// Wraps a UTF-16 literal in a shared WideString, the form in which the insert and replace helpers
// take their text.
boost::shared_ptr<WideString> Wide(const char16_t* text) {
    return boost::make_shared<WideString>(std::u16string(text));
}

// A story that runs through two small frames and on past them (story 0,
// items 1 and 2), one that fits its frame (story 1, item 3) and an empty one
// (story 2, item 4).
DocumentBuilder StoryDocument() {
    // 200 times the 14-character "Overset words " gives 2800 characters, far more than the two
    // small frames of story 0 can show, so that story runs on past its thread.
    std::string overset;
    for (int k = 0; k < 200; ++k)
        overset += "Overset words ";
    DocumentBuilder builder;
    builder.Story(overset)
        .Story("Short")
        .Story("")
        .Spread()
        .TextFrame({36, 36, 136, 86}, 0, 0)
        .TextFrame({36, 100, 136, 150}, 0, 1)
        .TextFrame({300, 36, 500, 236}, 1)
        .TextFrame({300, 300, 500, 400}, 2);
    return builder;
}

// A parcel that has left its thread: no key.
class KeylessParcel : public IParcel {
public:
    IPMUnknown* QueryInterface(PMIID iid) const override {
        if (iid != IID_IPARCEL)
            return nullptr;
        AddRef();
        return const_cast<KeylessParcel*>(this);
    }
    void AddRef() const override {}
    void Release() const override {}
    ParcelKey GetParcelKey() const override { return kInvalidParcelKey; }
    IParcelList* QueryParcelList() const override { return nullptr; }
    ITextFrameColumn* QueryFrame() const override { return nullptr; }
};

// Each test gets its own set of open documents and its own helpers; Open() opens the story
// document among them.
class StoryOps : public ::testing::Test {
protected:
    OpenDocument& Open() { return docs.Open(StoryDocument()); }
    OpenTestDocuments docs;
    SnpTextModelHelper models;
    SnpManipulateTextFrame frames;
};

// For each index, the parcel helper and the frame helper must agree. Both return nothing for
// overset text or an index past the story. Otherwise both name the expected frame, and the
// parcel's range contains the index.
TEST_F(StoryOps, FindsTheParcelAndFrameThatShowAnIndex) {
    OpenDocument& doc = Open();
    InterfacePtr<ITextModel> story = Story(doc, 0);
    InterfacePtr<IMultiColumnTextFrame> second = Content(doc, 2);
    ASSERT_TRUE(story && second);
    ASSERT_GT(second->TextSpan(), 0);
    // Two before the total length still lies inside the story, but in the run-on text that neither
    // frame shows.
    const int32 oversetIndex = story->TotalLength() - 2;
    static const struct {
        const char* name;
        int which;     // 0: index 0, 1: the second frame's start, 2: overset, 3: outside
        ItemId frame;  // 0: none
    } cases[] = {
        {"the first character", 0, 1},
        {"the second frame's first character", 1, 2},
        {"overset text", 2, 0},
        {"past the story", 3, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Case 1 uses the second frame's TextStart, so the index is the first character that frame
        // shows. Case 3 goes five past the total length.
        const int32 index = c.which == 0   ? 0
                            : c.which == 1 ? second->TextStart()
                            : c.which == 2 ? oversetIndex
                                           : story->TotalLength() + 5;
        InterfacePtr<IParcel> parcel(models.QueryParcelContaining(story, index));
        InterfacePtr<ITextFrameColumn> column(frames.QueryTextFrameContaining(story, index));
        if (c.frame == 0) {
            EXPECT_FALSE(parcel);
            EXPECT_FALSE(column);
            continue;
        }
        ASSERT_TRUE(parcel && column);
        // The column must be the first column of the expected frame, and GetGraphicFrameRef with
        // kTrue must lead from it back to that frame's graphic frame.
        EXPECT_EQ(::GetUIDRef(column), ::GetUIDRef(FirstColumn(doc, c.frame)));
        EXPECT_EQ(frames.GetGraphicFrameRef(column, kTrue), FrameRef(doc, c.frame));
        // The parcel shows what its frame shows.
        const InDesign::TextRange range = models.GetParcelTextRange(parcel);
        ASSERT_TRUE(range.IsValid());
        // Start is at most the index and End is past it, so the range holds the index.
        EXPECT_LE(range.Start(), index);
        EXPECT_GT(range.End(), index);
        EXPECT_EQ(models.GetWideStringFromParcel(parcel),
                  frames.GetWideStringFromTextFrame(Content(doc, c.frame)));
    }
    // Null inputs give no parcel, an invalid range and an empty string rather than an error.
    EXPECT_FALSE(models.QueryParcelContaining(nullptr, 0));
    EXPECT_FALSE(models.GetParcelTextRange(nullptr).IsValid());
    EXPECT_TRUE(models.GetWideStringFromParcel(nullptr).IsEmpty());
}

// A frame counts as overset when it stops before its story's end, so both frames of story 0 are
// overset. The parcel of a frame's first column follows the story's flag. A parcel without a key
// counts as overset, while a null frame or null story does not.
TEST_F(StoryOps, TellsOversetFramesParcelsAndStories) {
    OpenDocument& doc = Open();
    static const struct {
        ItemId frame;
        bool16 frameOverset;  // stops before its story's end
        int story;
        bool16 storyOverset;
    } cases[] = {
        {1, kTrue, 0, kTrue},    // the thread's first frame stops early
        {2, kTrue, 0, kTrue},    // its last frame too: the text runs on
        {3, kFalse, 1, kFalse},  // shows its whole story
        {4, kFalse, 2, kFalse},  // an empty story
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frame);
        EXPECT_EQ(models.IsTextFrameOverset(FirstColumn(doc, c.frame)), c.frameOverset);
        EXPECT_EQ(models.IsStoryOverset(Story(doc, c.story)), c.storyOverset);
        InterfacePtr<IParcel> parcel(FirstColumn(doc, c.frame), UseDefaultIID());
        EXPECT_EQ(models.IsParcelOverset(parcel), c.storyOverset);
    }
    KeylessParcel keyless;
    EXPECT_EQ(models.IsParcelOverset(InterfacePtr<IParcel>(&keyless, UseDefaultIID())), kTrue);
    EXPECT_EQ(models.IsTextFrameOverset(InterfacePtr<ITextFrameColumn>()), kFalse);
    EXPECT_EQ(models.IsStoryOverset(InterfacePtr<ITextModel>()), kFalse);
}

// The cases bound a valid stretch. The position must be at least 0, the length at least 1, and
// position plus length less than the main length of 6. For example, 0 and 6 fail, so the last unit
// of the main text can never be deleted or replaced. Insertion is refused at 6 and at -1.
TEST_F(StoryOps, RefusesStretchesOutsideTheMainTextAndRunsNothing) {
    OpenDocument& doc = Open();
    InterfacePtr<ITextModel> story = Story(doc, 1);  // "Short": main length 6
    ASSERT_EQ(story->GetPrimaryStoryThreadSpan(), 6);
    static const struct {
        const char* name;
        int32 position;
        int32 length;
    } cases[] = {
        {"length 0", 0, 0},
        {"position at the main length", 6, 1},
        {"negative position", -1, 1},
        {"negative length", 0, -2},
        {"length of the whole main text", 0, 6},
    };
    // The log size is taken before the calls; an unchanged size afterwards shows that each refusal
    // happens before any command is made.
    const std::size_t before = LogSize(docs);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(models.DeleteText(story, c.position, c.length), kFailure);
        EXPECT_EQ(models.ReplaceText(story, c.position, c.length, Wide(u"x")), kFailure);
    }
    EXPECT_EQ(models.InsertText(story, 6, Wide(u"x")), kFailure);
    EXPECT_EQ(models.InsertText(story, -1, Wide(u"x")), kFailure);
    EXPECT_EQ(models.InsertText(nullptr, 0, Wide(u"x")), kFailure);
    EXPECT_EQ(models.DeleteText(nullptr, 0, 1), kFailure);
    EXPECT_EQ(LogSize(docs), before) << "no command was made";
    EXPECT_EQ(TextOf(doc, 1), u"Short");
}

// The cases run in order on story 1, each starting from the last one's result. "Short" becomes
// "Very Short" (10 units). An insert at 10 gives "Very Short!". Replacing 5 units at 5 ("Short")
// gives "Very Long!". Deleting 5 at 0 leaves "Long!". The pair then goes in at 4 as two units.
TEST_F(StoryOps, EditsTextAndTheThreadFlowsAgain) {
    OpenDocument& doc = Open();
    const UIDRef storyRef = StoryRef(doc, 1);
    InterfacePtr<ITextModel> story = Story(doc, 1);
    static const struct {
        const char* name;
        int op;  // 0 insert, 1 replace, 2 delete
        int32 position;
        int32 length;
        const char16_t* text;
        const char16_t* result;
    } cases[] = {
        {"insert at the start", 0, 0, 0, u"Very ", u"Very Short"},
        {"insert before the final character", 0, 10, 0, u"!", u"Very Short!"},
        {"replace a word", 1, 5, 5, u"Long", u"Very Long!"},
        {"delete a word", 2, 0, 5, nullptr, u"Long!"},
        {"a pair outside the BMP", 0, 4, 0, u"\xD834\xDD1E", u"Long\xD834\xDD1E!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ErrorCode result = c.op == 0 ? models.InsertText(story, c.position, Wide(c.text))
                                 : c.op == 1
                                     ? models.ReplaceText(story, c.position, c.length, Wide(c.text))
                                     : models.DeleteText(story, c.position, c.length);
        ASSERT_EQ(result, kSuccess);
        EXPECT_EQ(TextOf(doc, 1), c.result);
        // Edits change the story in place: its UIDRef is the same after every command.
        EXPECT_EQ(::GetUIDRef(story), storyRef) << "the story keeps its UID";
        EXPECT_EQ(frames.GetWideStringFromTextFrame(Content(doc, 3)),
                  WideString(std::u16string(c.result)))
            << "the frame shows the new text";
    }
    // A locked story refuses.
    {
        // Inside this block the host reports story 1 as locked, so the insert must fail and leave
        // the text from the last case.
        ScopedFault locked("story-locked:1");
        EXPECT_NE(models.InsertText(story, 0, Wide(u"x")), kSuccess);
        EXPECT_EQ(TextOf(doc, 1), u"Long\xD834\xDD1E!");
    }

    // Text inserted into the thread's first frame pushes the rest on.
    InterfacePtr<ITextModel> threaded = Story(doc, 0);
    // The second frame's text is kept so that the test can see the thread flow again after the
    // insert into story 0.
    const std::u16string secondBefore = frames.GetWideStringFromTextFrame(Content(doc, 2)).Units();
    ASSERT_EQ(models.InsertText(threaded, 0, Wide(u"Start ")), kSuccess);
    InterfacePtr<IMultiColumnTextFrame> first = Content(doc, 1), second = Content(doc, 2);
    EXPECT_EQ(first->TextStart(), 0);
    // After the insert, the second frame must start exactly where the first frame's span ends,
    // leaving no gap or overlap between them.
    EXPECT_EQ(second->TextStart(), first->TextStart() + first->TextSpan());
    EXPECT_NE(frames.GetWideStringFromTextFrame(second).Units(), secondBefore);

    // The document is written to a temporary file and reopened. Both edits must survive. The 20
    // units are "Start " (6) plus "Overset words " (14).
    OpenDocument& again = SaveAndReopen(docs, doc, "edit");
    EXPECT_EQ(TextOf(again, 1), u"Long\xD834\xDD1E!");
    EXPECT_EQ(TextOf(again, 0).substr(0, 20), u"Start Overset words ");
}

// Story 1 ("Short") is copied into story 2, which starts empty. Failed cases leave story 2 empty,
// and the success cases build on one another. "Into the empty story" gives "Short". Copying 3
// units from 1 ("hor") over 2 units at 0 ("Sh") then gives "hor" plus "ort", that is "horort". The
// source past its main text fails because 2 plus 4 reaches 6.
TEST_F(StoryOps, CopiesAStretchOfOneStoryIntoAnother) {
    OpenDocument& doc = Open();
    static const struct {
        const char* name;
        int32 sourceStart, sourceLength, targetStart, targetLength;
        ErrorCode result;
        const char16_t* target;  // story 2 afterwards
    } cases[] = {
        {"source length 0", 0, 0, 0, 0, kFailure, u""},
        {"source past its main text", 2, 4, 0, 0, kFailure, u""},
        {"target past its main text", 0, 2, 1, 0, kFailure, u""},
        {"negative target length", 0, 2, 0, -1, kFailure, u""},
        {"into the empty story", 0, 5, 0, 0, kSuccess, u"Short"},
        {"over a stretch", 1, 3, 0, 2, kSuccess, u"horort"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The count of processed copy commands must rise by exactly one on success and stay put on
        // failure; the source story must never change.
        const int runs = Processed(docs, kCopyStoryRangeCmdBoss);
        EXPECT_EQ(models.ProcessCopyStoryRangeCmd(StoryRef(doc, 1), c.sourceStart, c.sourceLength,
                                                  StoryRef(doc, 2), c.targetStart, c.targetLength),
                  c.result);
        EXPECT_EQ(Processed(docs, kCopyStoryRangeCmdBoss), runs + (c.result == kSuccess ? 1 : 0));
        EXPECT_EQ(TextOf(doc, 2), c.target);
        EXPECT_EQ(TextOf(doc, 1), u"Short");
    }
    // A null source fails, and so does a target that is a graphic frame rather than a story.
    EXPECT_EQ(models.ProcessCopyStoryRangeCmd(UIDRef::gNull, 0, 1, StoryRef(doc, 2), 0, 0),
              kFailure);
    EXPECT_EQ(models.ProcessCopyStoryRangeCmd(StoryRef(doc, 1), 0, 1, FrameRef(doc, 1), 0, 0),
              kFailure);
    OpenDocument& again = SaveAndReopen(docs, doc, "copy");
    EXPECT_EQ(TextOf(again, 2), u"horort");
}

}  // namespace

// ---- A save after an edit --------------------------------------------------

#include "document/DocumentService.h"
#include "model/TextEncoding.h"
#include "unit/PluginTestHost.h"

namespace {

// Every occurrence of `from` in `text` replaced by `to`.
std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
    // The search resumes after the text just put in, so a `to` that contains `from` is not
    // replaced again.
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// The texts of the Story elements of the description stored in `packet`, in
// order. The description sits in the packet as escaped text.
std::vector<std::string> StoredStories(const std::string& packet) {
    std::string xml = ReplaceAll(packet, "&lt;", "<");
    xml = ReplaceAll(ReplaceAll(xml, "&gt;", ">"), "&quot;", "\"");
    // "&amp;" is undone last; otherwise "&amp;lt;" would turn into "<" instead of the "&lt;" it
    // stands for.
    xml = ReplaceAll(xml, "&amp;", "&");
    std::vector<std::string> stories;
    for (std::size_t at = xml.find("<Story "); at != std::string::npos;
         at = xml.find("<Story ", at + 1)) {
        // The frame's text is the Story's Data element.
        const std::size_t end = xml.find("</Story>", at);
        const std::size_t data = xml.find("<Data>", at);
        // A Story whose Data comes only after its closing tag has none of its own and is skipped,
        // so the next story's Data is not taken for it.
        if (data == std::string::npos || data > end)
            continue;
        // 6 is the length of "<Data>", so the text starts just past that tag.
        const std::size_t start = data + 6;
        stories.push_back(xml.substr(start, xml.find("</Data>", start) - start));
    }
    return stories;
}

// 80 times "Tide " gives 400 characters over two threaded frames. "Harbour " is inserted at the
// start and the document is saved. The stored description must hold one Story per frame, each with
// the text that frame now shows, in UTF-8.
TEST(StoryOpsSaved, ASaveAfterAnEditDescribesTheNewTextInItsFrames) {
    pagelume_test::PluginTestHost test(pagelume_test::PluginParts::kShellWithResponder);
    std::string words;
    for (int k = 0; k < 80; ++k)
        words += "Tide ";
    DocumentBuilder builder;
    builder.Story(words)
        .Spread(1, 300, 200)
        .TextFrame({10, 10, 110, 60}, 0, 0)
        .TextFrame({150, 10, 250, 60}, 0, 1);
    test.Open(builder, "edited.json");
    OpenDocument& doc = *pagehost::DocumentService::Of(test.host()).Front();
    // The document is given a path in the test's home before the save.
    doc.SetFile(test.Home() / "edited.json");

    SnpTextModelHelper models;
    SnpManipulateTextFrame frames;
    ASSERT_EQ(models.InsertText(Story(doc, 0), 0, Wide(u"Harbour ")), kSuccess);
    const std::u16string first = frames.GetWideStringFromTextFrame(Content(doc, 1)).Units();
    const std::u16string second = frames.GetWideStringFromTextFrame(Content(doc, 2)).Units();
    // "Harbour " is 8 units, so the first frame must now begin with the inserted text.
    ASSERT_EQ(first.substr(0, 8), u"Harbour ");
    ASSERT_FALSE(second.empty());

    pagehost::DocumentService::Of(test.host()).Save(doc);
    const std::vector<std::string> stored = StoredStories(doc.XmpPacket());
    ASSERT_EQ(stored.size(), 2u);
    std::string firstUtf8, secondUtf8;
    // The frame texts are turned into UTF-8 with the same conversion the program has, so they can
    // be compared byte for byte with the stored ones.
    convert_pm_to_strutf(PMString(WideString(first)), firstUtf8);
    convert_pm_to_strutf(PMString(WideString(second)), secondUtf8);
    EXPECT_EQ(stored[0], firstUtf8);
    EXPECT_EQ(stored[1], secondUtf8);
}

}  // namespace
