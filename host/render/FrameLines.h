// The lines in which the page drawing shows a text frame's text.
//
// Which stretch of its story a frame shows is the host's composition
// (document/TextLayout.h); this lays that stretch out on the frame's grid:
// columns of floor(height / (1.2 x point size)) lines of
// floor(column width / (0.5 x point size)) characters, as the composition
// counts them. A line breaks where it is full and at every carriage return
// or line feed; a surrogate pair stays on one line. What does not fit the
// grid is not shown.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "document/DocumentModel.h"

namespace pagehost {

struct FrameLines {
    double pointSize = kDefaultPointSize;
    double lineHeight = 1.2 * kDefaultPointSize;
    double columnWidth = 0;
    int linesPerColumn = 0;
    // Each line's text as UTF-8, column after column; at most
    // columns x linesPerColumn of them.
    std::vector<std::string> lines;
};

// Lays out `span` units of `frame`'s story from `start`. Empty for a story
// that does not exist; a range outside the story is cut to it.
FrameLines LayOutFrameLines(const Document& document, const PageItem& frame, std::int32_t start,
                            std::int32_t span);

}  // namespace pagehost
