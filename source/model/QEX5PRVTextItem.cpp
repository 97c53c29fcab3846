/*
 * Builds one text frame's Story element: the frame text is escaped once for XML, its UTF-8 byte
 * count fills the bytes attribute, and the escaped text and the frame's location follow.
 */
#include "model/QEX5PRVTextItem.h"

#include <string>

#include "model/QEX5PRVPageItem.h"
#include "model/QEX5PRVPageItemCollector.h"
#include "model/TextEncoding.h"

PMString QEX5PRVTextItem::get_xml_string() const {
    PMString escaped;
    QEX5PRVPageItemCollector::check_for_unallowed_symb(m_text, escaped);
    std::string utf8;
    convert_pm_to_strutf(escaped, utf8);

    PMString out;
    out.Append("<Story bytes=\"");
    out.AppendNumber(static_cast<int32>(utf8.size()));
    out.Append("\">\n<Data>");
    out.Append(escaped);
    out.Append("</Data>\n");
    append_location(out, m_bounds);
    out.Append("</Story>\n");
    return out;
}
