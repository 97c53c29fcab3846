// Draws a text frame's lines exactly as the host's composition set them
// (text/TextComposer.h): each composed line's stretch of the story, in
// the host font at the story's point size, black, its origin at the place
// the composer gave it. Lines that the composer did not give are not drawn.
#pragma once

#include <cairo.h>

#include <functional>

#include "format/DocumentModel.h"
#include "text/TextComposer.h"

namespace pagehost {

// Called with every line as it is drawn.
using LineDrawn = std::function<void(const ComposedLine&)>;

// Draws `frame`'s lines of `story` on `cr`, whose user space is the frame's
// inner coordinates. Throws std::runtime_error when the host font cannot be
// loaded.
void DrawFrameLines(cairo_t* cr, const Story& story, const ComposedFrame& frame,
                    const LineDrawn& drawn = nullptr);

}  // namespace pagehost
