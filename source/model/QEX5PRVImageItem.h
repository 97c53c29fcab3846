// QEX5PRVImageItem: one placed image of the model of a save: the number of the
// page that owns it and its link's name and path. A value type, copied into
// and out of the collector; used on the host thread that delivers the save
// signal.
//
// The members are defined by facet:
//   QEX5PRVImageItem.cpp        the Image element of the page's XML
//   QEX5PRVImageItem_guid.cpp   the layout GUID from the placed file's XMP
#pragma once

#include "PMRect.h"
#include "PMString.h"
#include "PMTypes.h"

class QEX5PRVImageItem {
public:
    QEX5PRVImageItem() = default;

    // The GUID line of the image: "<QEX5_Layout_GUID>", the layout GUID that
    // the placed file at m_path stores in its XMP packet, then
    // "</QEX5_Layout_GUID>" and a line feed. The GUID stands as the serialised
    // packet writes it: not trimmed, its entities kept. A form whose value
    // holds markup (a GUID stored as an array or a structure) counts as
    // empty, so the line stays well-formed for namespace-aware readers. A
    // file that is missing, cannot be read, holds no XMP or no GUID gives
    // the line with nothing between the two tags. The toolkit is initialised for this one
    // lookup and left as it was found; nothing is cached, nothing is reported.
    PMString get_guid_string() const;

    // The Image element of the item, one line feed after each line: the GUID
    // line, the link's name and its path (escaped for XML; the path in UNC
    // form when it lies on a mounted file-server volume), and the Location
    // block of m_bounds in whole millimetres.
    PMString get_xml_string() const;

    uint32 m_pn = 0;  // number of the page that owns the image
    PMString m_name;  // the link's short name
    PMString m_path;  // the link's full path as the host gives it
    PMRect m_bounds;  // relative to the owner page's top-left corner, in points
};
