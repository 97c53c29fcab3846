// QEX5PRVTextItem: one text frame of the model of a save: the page that owns
// it, the plain text it shows, and its bounds. A value type, copied into and
// out of the collector on the host thread that delivers the save signal.
#pragma once

#include "PMRect.h"
#include "PMString.h"
#include "PMTypes.h"

class QEX5PRVTextItem {
public:
    QEX5PRVTextItem() = default;

    // The Story element of the item, one line feed after each line: the byte
    // count of the escaped text, the text escaped once for XML in its Data
    // element (line breaks inside it stand as they are), and the Location
    // block of m_bounds in whole millimetres.
    PMString get_xml_string() const;

    uint32 m_pn = 0;  // number of the page that owns the frame
    PMString m_text;  // the frame's plain text, not escaped
    PMRect m_bounds;  // relative to the owner page's top-left corner, in points
};
