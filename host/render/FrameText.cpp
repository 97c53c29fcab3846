/*
 * Works out which stretch of a story each threaded text frame shows, and breaks that stretch into
 * fixed-width lines for drawing. ShownRange gathers every frame of the story from the spreads and
 * master spreads and sorts them by thread number. It then gives each frame the next run of units,
 * up to that frame's capacity. LayOutFrame takes its own frame's range and cuts it into lines. It
 * breaks wherever the grid's character count is reached and at every carriage return or line feed.
 * GridOf sizes both the capacity and the lines from 1.2 x point size per line and 0.5 x point size
 * per character.
 */
#include "render/FrameText.h"

#include <algorithm>
#include <cmath>

#include "document/Utf16.h"

namespace pagehost {

namespace {

// Null when the frame's story index lies outside the document's stories, so no caller indexes past
// the vector.
const Story* StoryOf(const Document& document, const PageItem& frame) {
    const int index = frame.text.story;
    if (index < 0 || index >= static_cast<int>(document.stories.size()))
        return nullptr;
    return &document.stories[static_cast<size_t>(index)];
}

// Depth-first through groups, so a group's frames join in document order ahead of the group's
// later siblings.
void CollectFrames(const std::vector<PageItem>& items, int story,
                   std::vector<const PageItem*>& frames) {
    for (const PageItem& item : items) {
        if (item.type == ItemType::TextFrame && item.text.story == story)
            frames.push_back(&item);
        else if (item.type == ItemType::Group)
            CollectFrames(item.children, story, frames);
    }
}

struct Grid {
    int columns = 1;
    int linesPerColumn = 0;
    int charsPerLine = 0;
    double columnWidth = 0;
};

// Example: a 200x120 frame with 2 columns at 10 pt gives a column width of 100, floor(120/12) = 10
// lines and floor(100/5) = 20 characters per line.
Grid GridOf(const PageItem& frame, double pointSize) {
    Grid grid;
    grid.columns = std::max(1, frame.text.columns);
    grid.columnWidth = frame.bounds.width() / grid.columns;
    grid.linesPerColumn = static_cast<int>(std::floor(frame.bounds.height() / (1.2 * pointSize)));
    grid.charsPerLine = static_cast<int>(std::floor(grid.columnWidth / (0.5 * pointSize)));
    // A negative width or height would floor to a negative count, so both counts are clamped at 0.
    grid.linesPerColumn = std::max(0, grid.linesPerColumn);
    grid.charsPerLine = std::max(0, grid.charsPerLine);
    return grid;
}

// A fixed span overrides the grid, and a negative span counts as 0. Otherwise the product is taken
// in 64 bits; the example grid holds 2 x 10 x 20 = 400 units.
std::int64_t Capacity(const PageItem& frame, double pointSize) {
    if (frame.text.span)
        return std::max<std::int32_t>(0, *frame.text.span);
    const Grid grid = GridOf(frame, pointSize);
    return std::int64_t{grid.columns} * grid.linesPerColumn * grid.charsPerLine;
}

bool IsHighSurrogate(char16_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}

std::string LineText(std::u16string line) {
    for (char16_t& c : line) {
        // The anchor of an inline frame and control characters show as blanks.
        if (c == kAnchorCharacter || c < 0x20)
            c = u' ';
    }
    // A line whose conversion yields no value is drawn as an empty line.
    return utf16ToUtf8(line).value_or(std::string());
}

}  // namespace

TextRange ShownRange(const Document& document, const PageItem& frame) {
    const Story* story = StoryOf(document, frame);
    if (!story)
        return {};
    std::vector<const PageItem*> frames;
    for (const Spread& spread : document.spreads)
        CollectFrames(spread.items, frame.text.story, frames);
    for (const MasterSpread& spread : document.masterSpreads)
        CollectFrames(spread.items, frame.text.story, frames);
    // The sort is stable, so frames with equal thread numbers keep the order in which they were
    // collected.
    std::stable_sort(frames.begin(), frames.end(), [](const PageItem* a, const PageItem* b) {
        return a->text.thread < b->text.thread;
    });
    const std::int64_t textEnd = static_cast<std::int64_t>(story->text.size());
    std::int64_t start = 0;
    for (const PageItem* each : frames) {
        // Each frame starts where the previous one ended and is clamped to the story's end.
        // Example: with 500 units and two frames of capacity 400, the ranges are [0,400) and
        // [400,500). Any later frame gets [500,500).
        const std::int64_t end = std::min(textEnd, start + Capacity(*each, story->pointSize));
        // Frames are matched by address, so `frame` must be the item held in the document itself;
        // a copy finds no match and gets an empty range.
        if (each == &frame)
            return TextRange{static_cast<std::int32_t>(start), static_cast<std::int32_t>(end)};
        start = end;
    }
    return {};
}

FrameLayout LayOutFrame(const Document& document, const PageItem& frame) {
    FrameLayout layout;
    const Story* story = StoryOf(document, frame);
    if (!story)
        return layout;
    const Grid grid = GridOf(frame, story->pointSize);
    layout.pointSize = story->pointSize;
    layout.lineHeight = 1.2 * story->pointSize;
    layout.columnWidth = grid.columnWidth;
    layout.linesPerColumn = grid.linesPerColumn;
    // For the example grid this is 2 x 10 = 20 lines. If either count is 0, the layout has no
    // lines.
    const std::size_t maxLines = static_cast<std::size_t>(grid.columns) * grid.linesPerColumn;
    if (maxLines == 0 || grid.charsPerLine == 0)
        return layout;

    const TextRange range = ShownRange(document, frame);
    const std::u16string& text = story->text;
    std::u16string line;
    for (std::int32_t i = range.start; i < range.end && layout.lines.size() < maxLines; ++i) {
        const char16_t c = text[static_cast<size_t>(i)];
        // A carriage return or line feed ends the line and is not kept, so two in a row give an
        // empty line.
        if (c == u'\r' || c == u'\n') {
            layout.lines.push_back(LineText(std::move(line)));
            line.clear();
            continue;
        }
        // A pair of surrogates stays on one line.
        const bool pair = IsHighSurrogate(c) && i + 1 < range.end;
        const std::size_t need = pair ? 2 : 1;
        // The line breaks before any unit that would pass the limit, but never while the line is
        // empty. A pair therefore always lands whole, even when charsPerLine is 1. Example: with
        // 19 of 20 units used, a pair breaks the line first.
        if (line.size() + need > static_cast<std::size_t>(grid.charsPerLine) && !line.empty()) {
            layout.lines.push_back(LineText(std::move(line)));
            line.clear();
            // Once the frame is full, the loop stops and the pending unit is dropped, so no line
            // is started past the limit.
            if (layout.lines.size() >= maxLines)
                break;
        }
        line.push_back(c);
        if (pair)
            line.push_back(text[static_cast<size_t>(++i)]);
    }
    // Keeps the text after the last break, unless the frame is already full.
    if (!line.empty() && layout.lines.size() < maxLines)
        layout.lines.push_back(LineText(std::move(line)));
    return layout;
}

}  // namespace pagehost
