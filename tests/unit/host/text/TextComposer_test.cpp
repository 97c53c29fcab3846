// The host's composition: lines broken as a layout application breaks them,
// columns and frames filled in turn, stretches per frame and per column.
//
// The cases lean on the host font's figures: in DejaVu Sans every digit is
// 0.636 em wide and a space 0.318 em, so at 10 points "1234 5678" is 54.06
// points and a third word does not fit a 60-point column; a line is
// 1.16406 em high, so a 12-point column holds one line and a 24-point one
// two.
#include "text/TextComposer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Unicode.h"

namespace pagehost {
namespace {

// At 10 points, in Pango's 1/1024 points.
constexpr double kLineHeight = 11920 / 1024.0;
constexpr double kAscent = 9505 / 1024.0;

Story MakeStory(const std::string& utf8, double pointSize = 10) {
    Story story;
    story.text = Utf8ToUtf16(utf8, Malformed::kRefuse).value();
    story.pointSize = pointSize;
    return story;
}

FrameSetup Frame(double width, double height, int columns = 1,
                 std::optional<std::int32_t> fixed = std::nullopt, bool damaged = false) {
    FrameSetup setup;
    setup.bounds = Rect{0, 0, width, height};
    setup.columns = columns;
    setup.fixedSpan = fixed;
    setup.damaged = damaged;
    return setup;
}

// What holds for every composition: frames, columns and lines follow one
// another without gap; lines stand one line height apart from the column's
// top, inside it; no line starts inside a surrogate pair. (10-point
// stories only.)
void ExpectWellFormed(const Story& story, const std::vector<ComposedFrame>& frames) {
    std::int32_t pos = 0;
    for (std::size_t f = 0; f < frames.size(); ++f) {
        const ComposedFrame& frame = frames[f];
        SCOPED_TRACE("frame " + std::to_string(f));
        EXPECT_EQ(frame.start, pos);
        for (const ComposedColumn& column : frame.columns) {
            EXPECT_EQ(column.start, pos);
            std::int32_t at = pos;
            for (std::size_t k = 0; k < column.lines.size(); ++k) {
                const ComposedLine& line = column.lines[k];
                EXPECT_EQ(line.start, at);
                EXPECT_GT(line.length, 0);
                EXPECT_DOUBLE_EQ(line.x, column.box.left);
                EXPECT_NEAR(line.baseline, column.box.top + kAscent + k * kLineHeight, 1e-6);
                EXPECT_LE(line.baseline - kAscent + kLineHeight, column.box.bottom + 1e-6);
                const auto s = static_cast<std::size_t>(line.start);
                if (s > 0 && s < story.text.size()) {
                    EXPECT_FALSE(IsLowSurrogate(story.text[s]) &&
                                 IsHighSurrogate(story.text[s - 1]))
                        << "a line starts inside a pair at " << line.start;
                }
                at += line.length;
            }
            pos = column.start + column.span;
        }
        EXPECT_EQ(frame.start + frame.span, pos);
    }
    EXPECT_LE(pos, story.length());
}

TEST(TextComposer, ComposesFramesColumnsAndLines) {
    // A column: its stretch's length and its lines' lengths.
    struct Column {
        std::int32_t span;
        std::vector<std::int32_t> lines;
    };
    static const struct {
        const char* name;
        std::string text;
        std::vector<FrameSetup> frames;
        std::vector<std::vector<Column>> shown;  // per frame, per column
        double inlineWidth;                      // of an inline frame at the first U+FFFC
    } cases[] = {
        {"words wrap at spaces, the final return ends the last line",
         "1234 5678 9012 3456",
         {Frame(60, 36)},
         {{{20, {10, 10}}}},
         0},
        {"the columns of a frame fill in turn, a gutter apart",
         "1234 5678 9012 3456",
         {Frame(132, 12, 2)},
         {{{10, {10}}, {10, {10}}}},
         0},
        {"returns end their lines; an empty paragraph is a line",
         "12\r\r34 5678",
         {Frame(60, 48)},
         {{{12, {3, 1, 8}}}},
         0},
        {"a line feed ends its line too", "12\n34", {Frame(60, 48)}, {{{6, {3, 3}}}}, 0},
        {"a word longer than the column breaks between characters",
         "123456789012",
         {Frame(30, 48)},
         {{{13, {4, 4, 5}}}},
         0},
        {"a two-frame thread: what no frame holds is overset",
         "1234 5678 9012 3456 7890",
         {Frame(60, 20), Frame(60, 12)},
         {{{10, {10}}}, {{10, {10}}}},
         0},
        {"a line that does not fit goes to the next frame",
         "12\r34\r56",
         {Frame(60, 23), Frame(60, 40, 1)},
         {{{3, {3}}}, {{6, {3, 3}}}},
         0},
        {"a return left over is a line of its own, and overset when no line is left",
         "1234\r",
         {Frame(60, 12)},
         {{{5, {5}}}},
         0},
        {"a fixed span shows its stretch; the next frame goes on after it",
         "1234 5678 9012 3456",
         {Frame(60, 36, 1, 5), Frame(60, 36)},
         {{{5, {5}}}, {{15, {10, 5}}}},
         0},
        {"a fixed span longer than its frame: the last column keeps the rest",
         "1234 5678 9012 3456",
         {Frame(60, 12, 1, 15), Frame(60, 36)},
         {{{15, {10}}}, {{5, {5}}}},
         0},
        {"a frame too narrow for its gutters holds nothing",
         "1234",
         {Frame(10, 36, 2), Frame(60, 36)},
         {{{0, {}}, {0, {}}}, {{5, {5}}}},
         0},
        {"a frame too low for a line holds nothing", "1234", {Frame(60, 11)}, {{{0, {}}}}, 0},
        {"out-of-date frames hold nothing",
         "1234",
         {Frame(60, 36), Frame(60, 36, 2, std::nullopt, true)},
         {{{5, {5}}}, {{0, {}}, {0, {}}}},
         0},
        {"characters outside the BMP count two units and stay whole",
         "\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80",  // four U+1F600
         {Frame(5, 60)},
         {{{9, {2, 2, 2, 3}}}},
         0},
        {"an inline frame's anchor is one character as wide as its frame",
         "12\xEF\xBF\xBC"
         "34",
         {Frame(60, 48)},
         {{{6, {2, 1, 3}}}},
         50},
        {"a narrow inline frame stays on the line",
         "12\xEF\xBF\xBC"
         "34",
         {Frame(60, 48)},
         {{{6, {6}}}},
         10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Story story = MakeStory(c.text);
        const auto anchor = story.text.find(kAnchorCharacter);
        if (anchor != std::u16string::npos) {
            InlineFrame frame;
            frame.anchor = static_cast<std::int32_t>(anchor);
            frame.item.bounds = Rect{0, 0, c.inlineWidth, 10};
            story.inlines.push_back(frame);
        }
        const std::vector<ComposedFrame> frames = ComposeStory(story, c.frames);
        ASSERT_EQ(frames.size(), c.shown.size());
        ExpectWellFormed(story, frames);
        for (std::size_t f = 0; f < frames.size(); ++f) {
            ASSERT_EQ(frames[f].columns.size(), c.shown[f].size()) << "frame " << f;
            EXPECT_EQ(frames[f].damaged, c.frames[f].damaged);
            for (std::size_t k = 0; k < c.shown[f].size(); ++k) {
                const ComposedColumn& column = frames[f].columns[k];
                std::vector<std::int32_t> lines;
                for (const ComposedLine& line : column.lines)
                    lines.push_back(line.length);
                EXPECT_EQ(column.span, c.shown[f][k].span) << "frame " << f << " column " << k;
                EXPECT_EQ(lines, c.shown[f][k].lines) << "frame " << f << " column " << k;
            }
        }
    }
}

TEST(TextComposer, ColumnsShareTheWidthLessTheGutters) {
    const std::vector<Rect> three = ColumnBoxes(Rect{10, 20, 130, 80}, 3);
    ASSERT_EQ(three.size(), 3u);
    EXPECT_EQ(three[0], (Rect{10, 20, 42, 80}));
    EXPECT_EQ(three[1], (Rect{54, 20, 86, 80}));
    EXPECT_EQ(three[2], (Rect{98, 20, 130, 80}));
    const std::vector<Rect> cramped = ColumnBoxes(Rect{0, 0, 20, 10}, 3);
    ASSERT_EQ(cramped.size(), 3u);
    for (const Rect& box : cramped) {
        EXPECT_EQ(box.width(), 0);
        EXPECT_LE(box.right, 20);
    }
    EXPECT_EQ(ColumnBoxes(Rect{0, 0, 20, 10}, 0).size(), 1u);
}

// Whatever the column width, lines never split a surrogate pair, and a lone
// surrogate is one character.
TEST(TextComposer, SurrogatePairsAreNeverSplit) {
    std::u16string text;
    for (int k = 0; k < 12; ++k)
        text += u"\U0001F600\U0001D11Ea";  // in the font, not in it, and a letter
    text += u" \xD800x\xDC00 \U0001F600\U0001F600\U0001F600 end";
    Story story;
    story.text = text;
    story.pointSize = 10;
    for (double width = 1; width < 120; width += 3.7) {
        SCOPED_TRACE(width);
        const auto frames = ComposeStory(story, {Frame(width, 30, 2), Frame(width, 2000)});
        ExpectWellFormed(story, frames);
        EXPECT_EQ(frames.back().start + frames.back().span, story.length()) << "all is shown";
    }
}

// A story longer than one batch of the line breaker, in one paragraph and in
// many, through columns of changing widths: the same lines as composing the
// columns one at a time.
TEST(TextComposer, LongParagraphsBreakAsShortOnes) {
    std::string words;
    for (int k = 0; k < 2000; ++k)
        words += std::to_string(k % 97) + (k % 13 == 12 ? "\r" : " ");
    for (const std::string& text : {words, std::string(20000, '7')}) {
        Story story = MakeStory(text);
        const std::vector<FrameSetup> setups = {Frame(200, 600), Frame(200, 600, 2),
                                                Frame(120, 800), Frame(200, 100000)};
        const auto frames = ComposeStory(story, setups);
        ExpectWellFormed(story, frames);
        ASSERT_EQ(frames.back().start + frames.back().span, story.length());
        // Each frame alone, given the story from where it starts, breaks the
        // same lines.
        for (std::size_t f = 1; f < frames.size(); ++f) {
            Story rest = story;
            rest.text = story.text.substr(static_cast<std::size_t>(frames[f].start));
            const auto alone = ComposeStory(rest, {setups[f]});
            ASSERT_EQ(alone[0].columns.size(), frames[f].columns.size());
            for (std::size_t k = 0; k < alone[0].columns.size(); ++k) {
                const auto& a = alone[0].columns[k].lines;
                const auto& b = frames[f].columns[k].lines;
                ASSERT_EQ(a.size(), b.size()) << "frame " << f << " column " << k;
                for (std::size_t l = 0; l < a.size(); ++l) {
                    EXPECT_EQ(a[l].start + frames[f].start, b[l].start);
                    EXPECT_EQ(a[l].length, b[l].length);
                }
            }
        }
    }
}

}  // namespace
}  // namespace pagehost
