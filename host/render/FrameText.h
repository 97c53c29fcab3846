// The text a text frame shows, laid out as the page drawing draws it.
//
// The frames of a story's thread show consecutive ranges of it, in thread
// order. A frame with a fixed span shows that many characters; any other
// frame holds columns x floor(height / (1.2 x point size)) lines of
// floor(column width / (0.5 x point size)) characters. Text past the last
// frame is overset and shown nowhere. Lines break where the line is full and
// at every carriage return or line feed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "document/DocumentModel.h"

namespace pagehost {

struct TextRange {
    std::int32_t start = 0;
    std::int32_t end = 0;  // past the last unit
};

// The units of `frame`'s story that it shows (never its final carriage
// return). Empty for a frame whose story does not exist.
TextRange ShownRange(const Document& document, const PageItem& frame);

struct FrameLayout {
    double pointSize = kDefaultPointSize;
    double lineHeight = 1.2 * kDefaultPointSize;
    double columnWidth = 0;
    int linesPerColumn = 0;
    // Each line's text as UTF-8, column after column; at most
    // columns x linesPerColumn of them.
    std::vector<std::string> lines;
};

// Lays out the text that `frame` shows.
FrameLayout LayOutFrame(const Document& document, const PageItem& frame);

}  // namespace pagehost
