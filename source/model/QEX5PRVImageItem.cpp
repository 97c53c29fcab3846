// The Image element of a placed image.
#include "model/QEX5PRVImageItem.h"

#include "model/QEX5PRVPageItem.h"
#include "model/QEX5PRVPageItemCollector.h"

PMString QEX5PRVImageItem::get_xml_string() const {
    PMString out;
    out.Append("<Image>\n");
    // The GUID is read through the path as the link stores it.
    out.Append(get_guid_string());

    PMString name;
    QEX5PRVPageItemCollector::check_for_unallowed_symb(m_name, name);
    out.Append("<Name>");
    out.Append(name);
    out.Append("</Name>\n");

    PMString path;
    QEX5PRVPageItemCollector::m_convert_unc_path = true;
    QEX5PRVPageItemCollector::check_for_unallowed_symb(m_path, path);
    out.Append("<Path>");
    out.Append(path);
    out.Append("</Path>\n");

    append_location(out, m_bounds);
    out.Append("</Image>\n");
    return out;
}
