/*
 * Draws each composed line by filling one shared Pango layout with that line's stretch of the
 * story, then showing the layout's first line at the place the composer gave it, all while the
 * text engine's lock is held.
 */
#include "render/FrameLines.h"

#include <pango/pangocairo.h>

#include "text/TextEngine.h"

namespace pagehost {

void DrawFrameLines(cairo_t* cr, const Story& story, const ComposedFrame& frame,
                    const LineDrawn& drawn) {
    TextEngine& engine = TextEngine::Get();
    // The layout is declared after the lock, so it is released before the lock is.
    std::lock_guard<std::mutex> lock(engine.Lock());
    LayoutPtr layout;
    for (const ComposedColumn& column : frame.columns) {
        for (const ComposedLine& line : column.lines) {
            // The layout is made on the first line only, so a frame with no composed lines makes
            // none.
            if (!layout)
                layout = engine.NewLayout(frame.pointSize);
            SetLineText(layout.get(), story, line.start, line.start + line.length);
            cairo_move_to(cr, line.x, line.baseline);
            // Only the layout's first line is shown, at the current point set just above.
            pango_cairo_show_layout_line(cr, pango_layout_get_line_readonly(layout.get(), 0));
            if (drawn)
                drawn(line);
        }
    }
}

}  // namespace pagehost
