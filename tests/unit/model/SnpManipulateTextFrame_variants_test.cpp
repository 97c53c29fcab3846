// The text that a text frame shows, in every deliverable; the CS4 one
// composes an out-of-date frame before it reads it.
#include "model/SnpManipulateTextFrame.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "IHierarchy.h"
#include "IMultiColumnTextFrame.h"
#include "model/SnpTextModelHelper.h"
#include "testing/FaultSwitch.h"
#include "unit/host/document/OpenTestDocument.h"

namespace {

using pagehost::DocumentBuilder;
using pagehost::ItemId;
using pagehost::OpenDocument;
using pagehost::testing::OpenTestDocuments;
using pagehost::testing::ScopedFault;

// This is true in builds where PAGELUME_WITH_PDF is 0, which the header ties to the deliverable
// that composes an out-of-date frame before reading it.
constexpr bool kComposesFirst = PAGELUME_WITH_PDF == 0;

UID ContainerOf(OpenDocument& doc, ItemId frame) {
    // Looks up the frame item's node and returns its first child, the container that the tests
    // query as IMultiColumnTextFrame.
    return doc.Nodes().Find(doc.Nodes().items.at(frame))->children.front();
}

InterfacePtr<IHierarchy> Node(OpenDocument& doc, UID uid) {
    return OpenTestDocuments::Query<IHierarchy>(doc, uid);
}

// The frame's text, or "(1)" when the call answers 1 (the string then must
// keep what it held).
std::u16string TextOf(OpenDocument& doc, UID uid) {
    SnpManipulateTextFrame helper;
    PMString text("untouched");
    // A non-success result is turned into a one-digit marker, so kFailure as 1 gives u"(1)", and
    // the string must still hold "untouched".
    const ErrorCode result = helper.InspectTextInFrame(Node(doc, uid), text);
    if (result == kSuccess)
        return text.Units();
    EXPECT_EQ(text, PMString("untouched"));
    return u"(" + std::u16string(1, static_cast<char16_t>(u'0' + result)) + u")";
}

// The span, when not -1, fixes how many characters the frame holds, including a final character it
// does not show. outOfDate marks the frame as needing composition.
struct FrameSetup {
    std::int32_t span;  // -1: composed by the host
    bool outOfDate;
};

OpenDocument& OpenThread(OpenTestDocuments& docs, const std::string& text,
                         const std::vector<FrameSetup>& frames) {
    DocumentBuilder builder;
    builder.Story(text).Spread();
    for (std::size_t k = 0; k < frames.size(); ++k) {
        // All frames share the same bounds; k is the frame's thread position, so the item ids run
        // from 1 to the number of frames.
        builder.TextFrame({36, 36, 336, 336}, 0, static_cast<int>(k));
        if (frames[k].span >= 0)
            builder.Span(frames[k].span);
        if (frames[k].outOfDate)
            builder.OutOfDate();
    }
    return docs.Open(builder);
}

TEST(SnpManipulateTextFrame, GivesTheStoryCharactersThatTheFrameShows) {
    // Spans count the final character without showing it: "ab\rdef" split 3 and 4 gives "ab\r" and
    // "def". A character outside the Basic Multilingual Plane takes two UTF-16 units, so span 3
    // covers "a" and the whole pair.
    static const struct {
        const char* name;
        std::string story;
        std::vector<FrameSetup> frames;
        std::vector<std::u16string> texts;  // per frame
    } cases[] = {
        {"empty story", "", {{-1, false}}, {u""}},
        {"span 0", "Hello", {{0, false}, {-1, false}}, {u"", u"Hello"}},
        {"the final character is left out", "Hello", {{-1, false}}, {u"Hello"}},
        {"the final character of a fixed span too", "Hello", {{6, false}}, {u"Hello"}},
        {"two-frame thread", "ab\rdef", {{3, false}, {4, false}}, {u"ab\r", u"def"}},
        {"a frame that shows only the final character",
         "abc",
         {{3, false}, {1, false}},
         {u"abc", u""}},
        {"overset text shows in no frame",
         "This story is longer than ever.",
         {{4, false}},
         {u"This"}},
        {"outside the Basic Multilingual Plane",
         "Clef \xF0\x9D\x84\x9E!",
         {{-1, false}},
         {u"Clef \xD834\xDD1E!"}},
        {"a pair across two frames' boundary",
         "a\xF0\x9D\x84\x9E"
         "b",
         {{3, false}, {2, false}},
         {u"a\xD834\xDD1E", u"b"}},
        {"control characters and the anchor stay",
         "a\tb\x01\xEF\xBF\xBC",
         {{-1, false}},
         {u"a\tb\x01\uFFFC"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OpenTestDocuments docs;
        OpenDocument& doc = OpenThread(docs, c.story, c.frames);
        for (std::size_t k = 0; k < c.texts.size(); ++k) {
            // Frame k of the thread is item k + 1.
            EXPECT_EQ(TextOf(doc, ContainerOf(doc, static_cast<ItemId>(k + 1))), c.texts[k])
                << "frame " << k;
        }
    }
}

TEST(SnpManipulateTextFrame, AnswersOneForWhatIsNoTextFrame) {
    OpenTestDocuments docs;
    DocumentBuilder builder;
    builder.Story("Text")
        .Spread()
        .TextFrame({0, 0, 100, 100}, 0)
        .BeginGroup()
        .ImageFrame({0, 0, 10, 10}, {"/p/a.png"});
    OpenDocument& doc = docs.Open(builder);
    SnpManipulateTextFrame helper;
    PMString text("kept");
    EXPECT_EQ(helper.InspectTextInFrame(nullptr, text), kFailure);
    EXPECT_EQ(text, PMString("kept"));
    // The graphic frame, its column, a group and a placed item are no text frame.
    const UID frame = doc.Nodes().items.at(1);
    // The column is the first child of the text container.
    const UID column = doc.Nodes().Find(ContainerOf(doc, 1))->children.front();
    // The graphic frame, its column, the group and the image's container all give the failure
    // marker, while the text container itself reads "Text".
    for (UID uid : {frame, column, doc.Nodes().items.at(2), ContainerOf(doc, 3)})
        EXPECT_EQ(TextOf(doc, uid), u"(1)");
    EXPECT_EQ(TextOf(doc, ContainerOf(doc, 1)), u"Text");

    EXPECT_FALSE(helper.GetTextFrameTextRange(nullptr).IsValid());
    EXPECT_TRUE(helper.GetWideStringFromTextFrame(nullptr).IsEmpty());
    SnpTextModelHelper models;
    EXPECT_TRUE(models.GetWideStringFromTextRange(InDesign::TextRange()).IsEmpty());
}

TEST(SnpManipulateTextFrame, RangeLeavesTheFinalCharacterOut) {
    OpenTestDocuments docs;
    OpenDocument& doc = OpenThread(docs, "ab\rdef", {{3, false}, {4, false}});
    SnpManipulateTextFrame helper;
    const struct {
        ItemId frame;
        int32 start;
        int32 end;
    } cases[] = {{1, 0, 3}, {2, 3, 6}};
    for (const auto& c : cases) {
        auto frame =
            OpenTestDocuments::Query<IMultiColumnTextFrame>(doc, ContainerOf(doc, c.frame));
        const InDesign::TextRange range = helper.GetTextFrameTextRange(frame);
        ASSERT_TRUE(range.IsValid());
        EXPECT_EQ(range.Start(), c.start);
        EXPECT_EQ(range.End(), c.end);
        EXPECT_EQ(range.GetTextModelUID(), doc.Nodes().stories[0]);
    }
}

TEST(SnpManipulateTextFrame, ComposesAnOutOfDateFrameOnlyInTheCS4Deliverable) {
    OpenTestDocuments docs;
    OpenDocument& doc = OpenThread(docs, "ab\rdef", {{3, false}, {-1, true}});
    EXPECT_EQ(TextOf(doc, ContainerOf(doc, 1)), u"ab\r");
    // Only a composing build fills frame 2's span with 4 characters; otherwise the span stays 0
    // and the text is empty.
    EXPECT_EQ(TextOf(doc, ContainerOf(doc, 2)), kComposesFirst ? u"def" : u"");
    // What the host holds afterwards tells whether the frame was composed.
    auto frame = OpenTestDocuments::Query<IMultiColumnTextFrame>(doc, ContainerOf(doc, 2));
    EXPECT_EQ(frame->TextSpan(), kComposesFirst ? 4 : 0);
}

TEST(SnpManipulateTextFrame, ReadsAFrameWithoutComposerAsItStands) {
    OpenTestDocuments docs;
    OpenDocument& doc = OpenThread(docs, "ab\rdef", {{-1, true}});
    // The fault stays active for the read, so the out-of-date frame is read as it stands and shows
    // nothing.
    ScopedFault noComposer("missing-interface:0x23a");
    EXPECT_EQ(TextOf(doc, ContainerOf(doc, 1)), u"");
}

TEST(SnpManipulateTextFrame, GivesAnEmptyTextWithoutFrameListOrStory) {
    static const char* const faults[] = {"missing-interface:0xf0121", "missing-interface:0x202"};
    // Each fault gets a freshly opened document, so nothing from one case carries into the next.
    for (const char* fault : faults) {
        OpenTestDocuments docs;
        OpenDocument& doc = OpenThread(docs, "Hello", {{-1, false}});
        ScopedFault missing(fault);
        EXPECT_EQ(TextOf(doc, ContainerOf(doc, 1)), u"") << fault;
    }
}

}  // namespace
