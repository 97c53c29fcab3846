#include "model/QEX5PRVPageItem.h"

#include <cmath>
#include <limits>

int32 convert_pt_to_mm(PMReal points) {
    const double mm = points * 25.4 / 72.0;
    if (std::isnan(mm))
        return 0;
    // A cast of a value out of range is undefined; the model never holds one
    // from a real document, but the rule must not fail on it.
    if (mm >= static_cast<double>(std::numeric_limits<int32>::max()))
        return std::numeric_limits<int32>::max();
    if (mm <= static_cast<double>(std::numeric_limits<int32>::min()))
        return std::numeric_limits<int32>::min();
    return static_cast<int32>(mm);
}

namespace {

void append_mm_line(PMString& out, const char* open, PMReal points, const char* close) {
    out.Append(open);
    out.AppendNumber(convert_pt_to_mm(points));
    out.Append(close);
}

}  // namespace

void append_location(PMString& out, const PMRect& bounds) {
    out.Append("<Location>\n");
    append_mm_line(out, "<x>", bounds.Left(), "</x>\n");
    append_mm_line(out, "<y>", bounds.Top(), "</y>\n");
    append_mm_line(out, "<xx>", bounds.Right(), "</xx>\n");
    append_mm_line(out, "<yy>", bounds.Bottom(), "</yy>\n");
    out.Append("</Location>\n");
}
