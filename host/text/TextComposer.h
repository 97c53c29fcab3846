// Composes a story into the columns of its thread of frames, as a layout
// application sets text.
//
// Each frame's columns are filled in turn, then the next frame's: a line is
// broken at a Unicode line-break opportunity where the next word no longer
// fits the column's width, measured with the host font's real advances
// (text/TextEngine.h); a word longer than the column is broken between
// characters; a paragraph return (U+000D), a line feed or a paragraph
// separator ends its line and belongs to it. Lines stand one line height
// apart at the story's point size, the first baseline one ascent below the
// column's top; a line that would reach below the column's bottom goes to
// the next column. What the thread's frames cannot hold is overset.
//
// A frame with a fixed span shows exactly that stretch (clipped to the
// story, never ending inside a surrogate pair): its lines are composed from
// the stretch, the columns show what fits, and the last column's stretch
// takes what does not fit, undrawn. An out-of-date frame shows nothing and
// starts where the frames before it end.
//
// An inline frame's anchor (U+FFFC) is one character as wide as its frame.
// Other control characters show as blanks. Indices count UTF-16 units, as
// the story does; a surrogate pair is never split.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "format/DocumentModel.h"
#include "format/Geometry.h"

typedef struct _PangoLayout PangoLayout;

namespace pagehost {

// The gap between columns unless a frame says otherwise.
constexpr double kColumnGutter = kDefaultGutter;

// The boxes of a frame's columns in its inner coordinates: equal widths,
// left to right, `gutter` apart, within the frame less its `insets` (left,
// top, right, bottom). A frame too narrow for its gutters has columns of
// width 0.
std::vector<Rect> ColumnBoxes(const Rect& frame, int columns, const Rect& insets = Rect{},
                              double gutter = kColumnGutter);

struct ComposedLine {
    std::int32_t start = 0;   // story index of its first unit
    std::int32_t length = 0;  // units, a line-ending return included
    double x = 0;             // origin of the line in the frame's inner coordinates
    double baseline = 0;
};

struct ComposedColumn {
    Rect box;
    std::int32_t start = 0;
    std::int32_t span = 0;
    std::vector<ComposedLine> lines;
};

struct ComposedFrame {
    std::int32_t start = 0;
    std::int32_t span = 0;
    bool damaged = false;
    double pointSize = kDefaultPointSize;
    std::vector<ComposedColumn> columns;
};

// What the composer needs of a frame of the thread.
struct FrameSetup {
    Rect bounds;  // inner bounds
    int columns = 1;
    std::optional<std::int32_t> fixedSpan;
    bool damaged = false;
    Rect insets;
    double gutter = kColumnGutter;
};

// Composes `story` into `frames` (in thread order). Throws
// std::runtime_error when the host font cannot be loaded.
std::vector<ComposedFrame> ComposeStory(const Story& story, const std::vector<FrameSetup>& frames);

// Puts units [from, to) of `story` into `layout` as the composer sees them
// (blanks for control characters, inline anchors as wide as their frames),
// for drawing a composed line. Hold the text engine's lock.
void SetLineText(PangoLayout* layout, const Story& story, std::int32_t from, std::int32_t to);

}  // namespace pagehost
