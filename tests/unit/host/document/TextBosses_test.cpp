// Stories, frame lists, composition, text ranges and iterators of an open
// document, and the host's wide strings.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HostIDs.h"
#include "IFrameComposer.h"
#include "IFrameList.h"
#include "IGeometry.h"
#include "IMultiColumnTextFrame.h"
#include "ITextModel.h"
#include "TextIterator.h"
#include "TextRange.h"
#include "WideString.h"
#include "document/TextLayout.h"
#include "unit/host/document/OpenTestDocument.h"

namespace pagehost {
namespace {

using testing::OpenTestDocuments;

// Looks up the frame's node by item id and takes its first child as the text container. at throws
// for an id the document lacks.
UID ContainerOf(OpenDocument& doc, ItemId frame) {
    return doc.Nodes().Find(doc.Nodes().items.at(frame))->children.front();
}

// Item ids count from 1 in the order frames were added to the builder, so the k-th frame built is
// FrameOf(doc, k + 1).
InterfacePtr<IMultiColumnTextFrame> FrameOf(OpenDocument& doc, ItemId frame) {
    return OpenTestDocuments::Query<IMultiColumnTextFrame>(doc, ContainerOf(doc, frame));
}

TEST(TextBosses, StoryUnitsEndInTheFinalCharacter) {
    OpenTestDocuments docs;
    DocumentBuilder builder;
    builder.Story("H\xC3\xA9\xF0\x9D\x84\x9E").Story("");  // "Hé" and a G clef
    OpenDocument& doc = docs.Open(builder);
    auto story = OpenTestDocuments::Query<ITextModel>(doc, doc.Nodes().stories[0]);
    ASSERT_TRUE(story);
    // H, é, the clef's two UTF-16 units and the story's final return make 5.
    EXPECT_EQ(story->TotalLength(), 5);
    EXPECT_EQ(story->GetPrimaryStoryThreadSpan(), 5);
    EXPECT_TRUE(story->HoldsSurrogatePairs());
    int32 count = 0;
    // The run from unit 1 stops before the final return, giving 3 units; the return is handed out
    // alone at 4.
    const UTF16TextChar* units = story->GetUnits(1, count);
    ASSERT_EQ(count, 3);
    EXPECT_EQ(std::u16string(units, 3), u"\u00E9\xD834\xDD1E");
    units = story->GetUnits(4, count);
    ASSERT_EQ(count, 1);
    EXPECT_EQ(units[0], u'\r');
    // At TotalLength, or before 0, there is no run: null, with count 0.
    EXPECT_EQ(story->GetUnits(5, count), nullptr);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(story->GetUnits(-1, count), nullptr);

    auto empty = OpenTestDocuments::Query<ITextModel>(doc, doc.Nodes().stories[1]);
    // An empty story still holds its final return.
    EXPECT_EQ(empty->TotalLength(), 1);
    EXPECT_FALSE(empty->HoldsSurrogatePairs());
}

// What each frame of a thread holds after the file is opened.
TEST(TextBosses, ThreadsComposeInOrder) {
    struct Frame {
        Rect bounds;
        int columns;
        std::int32_t span;  // -1: composed by the host
        bool outOfDate;
    };
    struct Shown {
        std::int32_t start;
        std::int32_t span;
    };
    // In the host font every digit is 0.636 em wide and a space 0.318 em; a
    // line is 1.164 em high.
    const std::string words = "1234 5678 9012 3456";
    static const struct {
        const char* name;
        std::string text;
        double pointSize;
        std::vector<Frame> frames;
        // shown lists the start and span expected for each frame in thread order; firstDamaged is
        // the expected first damaged index, -1 when none.
        std::vector<Shown> shown;
        std::int32_t firstDamaged;
    } cases[] = {
        {"one frame shows the final character",
         "Hello",
         12,
         {{{0, 0, 300, 100}, 1, -1, false}},
         {{0, 6}},
         -1},
        {"lines break between words", words, 10, {{{0, 0, 60, 24}, 1, -1, false}}, {{0, 20}}, -1},
        {"what does not fit is overset",
         words,
         10,
         {{{0, 0, 60, 12}, 1, -1, false}},
         {{0, 10}},
         -1},
        {"columns fill in turn", words, 10, {{{0, 0, 132, 12}, 2, -1, false}}, {{0, 20}}, -1},
        {"point size", words + " 7890", 5, {{{0, 0, 60, 6}, 1, -1, false}}, {{0, 20}}, -1},
        {"a thread goes on in its next frame",
         words,
         10,
         {{{0, 0, 60, 12}, 1, -1, false}, {{0, 0, 60, 12}, 1, -1, false}},
         {{0, 10}, {10, 10}},
         -1},
        {"fixed spans",
         "ab\rdef",
         12,
         {{{0, 0, 10, 10}, 1, 3, false}, {{0, 0, 10, 10}, 1, 4, false}},
         {{0, 3}, {3, 4}},
         -1},
        {"a pair is never split",
         "\xF0\x9F\x98\x80\xF0\x9F\x98\x80",  // two U+1F600
         10,
         {{{0, 0, 5, 12}, 1, -1, false}, {{0, 0, 5, 12}, 1, -1, false}},
         {{0, 2}, {2, 3}},
         -1},
        {"a fixed span ends at the story's end",
         "abc",
         12,
         {{{0, 0, 6, 14.4}, 1, -1, false}, {{0, 0, 6, 14.4}, 1, 4, false}},
         {{0, 1}, {1, 3}},
         -1},
        {"out of date: it and what follows hold nothing",
         "ab\rdef",
         12,
         {{{0, 0, 10, 10}, 1, 3, false},
          {{0, 0, 10, 10}, 2, 2, true},
          {{0, 0, 10, 10}, 1, 2, false}},
         {{0, 3}, {3, 0}, {3, 0}},
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DocumentBuilder builder;
        // TextFrame's second argument is the story's index and the third the frame's place in its
        // thread.
        builder.Story(c.text, c.pointSize).Spread();
        for (std::size_t k = 0; k < c.frames.size(); ++k) {
            const Frame& f = c.frames[k];
            builder.TextFrame(f.bounds, 0, static_cast<int>(k)).Columns(f.columns);
            if (f.span >= 0)
                builder.Span(f.span);
            if (f.outOfDate)
                builder.OutOfDate();
        }
        OpenTestDocuments docs;
        OpenDocument& doc = docs.Open(builder);
        for (std::size_t k = 0; k < c.shown.size(); ++k) {
            auto frame = FrameOf(doc, static_cast<ItemId>(k + 1));
            ASSERT_TRUE(frame);
            EXPECT_EQ(frame->TextStart(), c.shown[k].start) << "frame " << k;
            EXPECT_EQ(frame->TextSpan(), c.shown[k].span) << "frame " << k;
        }
        // Any frame of a thread reaches the thread's one frame list; the first frame's is used.
        InterfacePtr<IFrameList> list(FrameOf(doc, 1)->QueryFrameList());
        ASSERT_TRUE(list);
        EXPECT_EQ(list->GetFirstDamagedFrameIndex(), c.firstDamaged);
    }
}

// The first frame is out of date, so on opening the damage starts at index 0 and the second frame
// holds nothing. Composing the second also composes the first (fixed span 2), then itself from 2
// for 4, but not the third.
TEST(TextBosses, ComposingAFrameBringsItAndThoseBeforeItUpToDate) {
    OpenTestDocuments docs;
    DocumentBuilder builder;
    builder.Story("ab\rdef\rghij")
        .Spread()
        .TextFrame({0, 0, 10, 10}, 0, 0)
        .Span(2)
        .OutOfDate()
        .TextFrame({0, 0, 10, 10}, 0, 1)
        .Span(4)
        .TextFrame({0, 0, 100, 100}, 0, 2)
        .Columns(2);
    OpenDocument& doc = docs.Open(builder);
    auto second = FrameOf(doc, 2);
    InterfacePtr<IFrameList> list(second->QueryFrameList());
    EXPECT_EQ(list->GetFirstDamagedFrameIndex(), 0);
    EXPECT_EQ(second->TextSpan(), 0);

    InterfacePtr<IFrameComposer> composer(second, UseDefaultIID());
    ASSERT_TRUE(composer);
    composer->ComposeThisFrame();
    EXPECT_EQ(FrameOf(doc, 1)->TextSpan(), 2);
    EXPECT_EQ(second->TextStart(), 2);
    EXPECT_EQ(second->TextSpan(), 4);
    // The third frame (two columns) still waits.
    EXPECT_EQ(FrameOf(doc, 3)->TextSpan(), 0);
    EXPECT_EQ(list->GetFirstDamagedFrameIndex(), 2);

    // The story is 11 characters plus its return, 12 units; the third frame takes the 6 left from
    // 6, and no frame stays damaged.
    InterfacePtr<IFrameComposer>(FrameOf(doc, 3), UseDefaultIID())->ComposeThisFrame();
    EXPECT_EQ(FrameOf(doc, 3)->TextStart(), 6);
    EXPECT_EQ(FrameOf(doc, 3)->TextSpan(), 6);
    EXPECT_EQ(list->GetFirstDamagedFrameIndex(), -1);
    // Composing again changes nothing.
    composer->ComposeThisFrame();
    EXPECT_EQ(second->TextSpan(), 4);
}

// Each column of a thread is a parcel: the composition answers its stretch,
// and the column boss stands where its lines are set.
TEST(TextBosses, ColumnsShowTheirStretchesOfTheThread) {
    OpenTestDocuments docs;
    DocumentBuilder builder;
    builder.Story("1234 5678 9012 3456 7890 1234 5678", 10)
        .Spread()
        .TextFrame({100, 100, 232, 112}, 0, 0)
        .Columns(2)
        .TextFrame({100, 200, 160, 212}, 0, 1);
    OpenDocument& doc = docs.Open(builder);
    TextLayout* layout = TextLayoutOf(FrameOf(doc, 1));
    ASSERT_TRUE(layout);
    InterfacePtr<IFrameList> list(FrameOf(doc, 1)->QueryFrameList());
    ASSERT_EQ(list->GetFrameCount(), 3);
    const FrameText expected[] = {{0, 10}, {10, 10}, {20, 10}};
    for (int32 k = 0; k < 3; ++k) {
        const FrameText shown = layout->Column(list->GetNthFrameUID(k));
        EXPECT_EQ(shown.start, expected[k].start) << "column " << k;
        EXPECT_EQ(shown.span, expected[k].span) << "column " << k;
    }
    EXPECT_EQ(FrameOf(doc, 1)->TextSpan(), 20);
    EXPECT_EQ(FrameOf(doc, 2)->TextStart(), 20);
    EXPECT_EQ(FrameOf(doc, 2)->TextSpan(), 10) << "the last word and the final return are overset";
    const ComposedFrame* lines = layout->Lines(ContainerOf(doc, 1));
    ASSERT_TRUE(lines);
    ASSERT_EQ(lines->columns.size(), 2u);
    const DocNode* container = doc.Nodes().Find(ContainerOf(doc, 1));
    for (std::size_t k = 0; k < 2; ++k) {
        // Each column node of the container must report inner bounds equal to the box its lines
        // were set in.
        auto geometry = OpenTestDocuments::Query<IGeometry>(doc, container->children[k]);
        const PMRect bounds = geometry->GetInnerBounds();
        const Rect& box = lines->columns[k].box;
        EXPECT_EQ(bounds, PMRect(box.left, box.top, box.right, box.bottom)) << "column " << k;
    }
    EXPECT_EQ(layout->Column(ContainerOf(doc, 1)).span, 0) << "a frame is no column";
}

// Frames built: item 1 is story 0's second frame, item 2 belongs to story 1, item 3 is story 0's
// first frame with two columns. Item 1's list holds item 3's two columns, then item 1's one
// column.
TEST(TextBosses, FrameListHoldsTheColumnsOfTheWholeThread) {
    OpenTestDocuments docs;
    DocumentBuilder builder;
    builder.Story("Threaded")
        .Story("Other")
        .Spread()
        .TextFrame({0, 0, 100, 100}, 0, 1)
        .TextFrame({0, 0, 100, 100}, 1)
        .TextFrame({0, 0, 100, 100}, 0, 0)
        .Columns(2);
    OpenDocument& doc = docs.Open(builder);
    auto frame = FrameOf(doc, 1);
    InterfacePtr<IFrameList> list(frame->QueryFrameList());
    ASSERT_TRUE(list);
    const DocNode* first = doc.Nodes().Find(ContainerOf(doc, 3));
    const DocNode* second = doc.Nodes().Find(ContainerOf(doc, 1));
    const UID columns[] = {first->children[0], first->children[1], second->children[0]};
    ASSERT_EQ(list->GetFrameCount(), 3);
    for (int32 i = 0; i < 3; ++i) {
        EXPECT_EQ(list->GetNthFrameUID(i), columns[i]);
        EXPECT_EQ(list->GetFrameIndex(columns[i]), i);
    }
    // Past the last parcel the list answers an invalid UID, and for a container of another story
    // it answers -1.
    EXPECT_EQ(list->GetNthFrameUID(3), kInvalidUID);
    EXPECT_EQ(list->GetFrameIndex(ContainerOf(doc, 2)), -1);
    EXPECT_EQ(list->GetTextModelUID(), doc.Nodes().stories[0]);
    EXPECT_EQ(frame->GetTextModelUID(), doc.Nodes().stories[0]);
    InterfacePtr<ITextModel> model(frame->QueryTextModel());
    EXPECT_EQ(::GetUID(model), doc.Nodes().stories[0]);
    // The first frame of the thread comes first whatever the order in the file.
    EXPECT_EQ(frame->TextStart(), FrameOf(doc, 3)->TextSpan());
}

// Units: a at 0, the pair at 1 and 2, b at 3, the return at 4. The iterator steps from 1 straight
// to 3. The end made at 99 is reached once it passes the return.
TEST(TextBosses, IteratorStepsOverPairsWhereTheStoryHoldsThem) {
    OpenTestDocuments docs;
    DocumentBuilder builder;
    builder
        .Story(
            "a\xF0\x9D\x84\x9E"
            "b")
        .Story("ab");
    OpenDocument& doc = docs.Open(builder);
    auto paired = OpenTestDocuments::Query<ITextModel>(doc, doc.Nodes().stories[0]);
    std::vector<std::pair<int32, UTF32TextChar>> seen;
    for (TextIterator it(paired, 0), end(paired, 99); it != end; ++it)
        seen.emplace_back(it.Position(), *it);
    const std::vector<std::pair<int32, UTF32TextChar>> expected = {
        {0, U'a'}, {1, U'\U0001D11E'}, {3, U'b'}, {4, U'\r'}};
    EXPECT_EQ(seen, expected);
    // On a pair, GetUTF16TextChar gives its first unit and the UTF-32 view the whole code point.
    TextIterator at(paired, 1);
    EXPECT_TRUE(at.IsSurrogatePairText());
    EXPECT_EQ(at.GetUTF16TextChar(), 0xD834);
    EXPECT_EQ(at.UTF32Iterator().surro_operStar(), U'\U0001D11E');

    auto plain = OpenTestDocuments::Query<ITextModel>(doc, doc.Nodes().stories[1]);
    // A negative start is taken as 0; three steps pass a, b and the return, reaching 3, the
    // story's length, where the iterator is at its end and reads 0.
    TextIterator step(plain, -5);
    EXPECT_EQ(step.Position(), 0);
    EXPECT_FALSE(step.IsSurrogatePairText());
    ++step;
    ++step;
    ++step;
    EXPECT_TRUE(step.IsAtEnd());
    EXPECT_EQ(step.Position(), 3);
    EXPECT_EQ(*step, 0u);
}

TEST(TextBosses, RangesAreValidOnlyWithAStoryOfTheDocument) {
    OpenTestDocuments docs;
    OpenDocument& doc = docs.Open(DocumentBuilder().Story("Hello"));
    auto story = OpenTestDocuments::Query<ITextModel>(doc, doc.Nodes().stories[0]);
    // Start 1 and length 3, so End is 4.
    const InDesign::TextRange range(story, 1, 3);
    EXPECT_TRUE(range.IsValid());
    EXPECT_EQ(range.Start(), 1);
    EXPECT_EQ(range.End(), 4);
    EXPECT_EQ(range.Length(), 3);
    EXPECT_EQ(range.GetTextModelUID(), doc.Nodes().stories[0]);
    InterfacePtr<ITextModel> model(range.QueryModel());
    EXPECT_EQ(model.get(), story.get());

    // A default range, a null model and a negative length each give an invalid range; a default
    // range queries no model.
    EXPECT_FALSE(InDesign::TextRange().IsValid());
    EXPECT_FALSE(InDesign::TextRange(nullptr, 0, 1).IsValid());
    EXPECT_FALSE(InDesign::TextRange(story, 2, -1).IsValid());
    InterfacePtr<ITextModel> none(InDesign::TextRange().QueryModel());
    EXPECT_FALSE(none);
}

// Code points up to FFFF append one unit and those above append a pair. One past 10FFFF appends
// U+FFFD, and a lone surrogate is kept as is. The eight cases append 1+1+1+2+2+2+1+1 = 11 units,
// while CharCount counts 8 characters, the lone surrogate among them.
TEST(WideString, AppendsCodePointsAndBecomesAPMString) {
    static const struct {
        UTF32TextChar c;
        std::u16string units;
    } cases[] = {
        {U'A', u"A"},
        {0xE9, u"\u00E9"},
        {0xFFFF, u"\uFFFF"},
        {0x10000, u"\xD800\xDC00"},
        {0x1D11E, u"\xD834\xDD1E"},
        {0x10FFFF, u"\xDBFF\xDFFF"},
        {0x110000, u"\uFFFD"},
        {0xD834, u"\xD834"},  // a lone surrogate stands for itself
    };
    WideString all;
    std::u16string expected;
    for (const auto& c : cases) {
        WideString one;
        one.AppendUTF32TextChar(c.c);
        EXPECT_EQ(one.Units(), c.units) << std::hex << static_cast<uint32_t>(c.c);
        all.AppendUTF32TextChar(c.c);
        expected += c.units;
    }
    EXPECT_EQ(all.NumUTF16TextChars(), static_cast<int32>(expected.size()));
    EXPECT_EQ(all.CharCount(), 8);
    EXPECT_EQ(PMString(all).Units(), expected);
    // A PMString made from UTF-8 and turned into a WideString must equal the WideString made from
    // the same bytes directly.
    EXPECT_EQ(WideString(PMString("Gr\xC3\xB6\xC3\x9F"
                                  "e")),
              WideString("Gr\xC3\xB6\xC3\x9F"
                         "e"));
}

}  // namespace
}  // namespace pagehost
