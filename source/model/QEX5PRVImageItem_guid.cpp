// The layout GUID of a placed image, read from the XMP packet of its file.
#include "model/QEX5PRVImageItem.h"

#include <string>

#include "model/QEX5PRVPageItemCollector.h"
#include "model/TextEncoding.h"
#include "model/XmpClient.h"

namespace {

const char kGuidOpen[] = "<QEX5_Layout_GUID>";
const char kGuidClose[] = "</QEX5_Layout_GUID>\n";

// The forms of the GUID property in a serialised packet, searched in this
// order. The prefixes are matched as text; the namespaces behind them are not.
const struct {
    const char* open;
    const char* close;
} kGuidForms[] = {
    {"<QEX5_Layout_Tag:guid>", "</QEX5_Layout_Tag:guid>"},
    {"<mtQEX5:metatag.guid>", "</mtQEX5:metatag.guid>"},
    {"mtQEX5:metatag.guid=\"", "\""},
};

// Whether a value found in the packet is plain text that can stand as the
// text of an element in the description as it is. A GUID property that the
// file stores as an array or a structure, or an attribute form whose closing
// quote lies beyond the text it began in, brings the packet's markup along
// (rdf:Bag, rdf:li, ...), whose prefixes the description does not declare:
// namespace-aware readers then refuse the whole description.
bool is_plain_text(const std::string& value) {
    return value.find('<') == std::string::npos && value.find("]]>") == std::string::npos;
}

// Opens the file that `path` names and searches its packet for the GUID.
// Empty when the file gives no packet or the packet no GUID in plain text.
// Throws what the toolkit throws.
std::string find_guid(const PMString& path) {
    std::string t;
    convert_pm_to_strutf(path, t);
    // A path that has no UTF-8 form as a whole (a U+0000 or a lone surrogate
    // in it) would be cut short and name another file.
    PMString back;
    convert_strutf_to_pm(t, back);
    if (t.empty() || back.Units() != path.Units())
        return std::string();

    // The packet goes into a string of its own: the path's text is no packet.
    std::string packet;
    QEX5PRVPageItemCollector::read_xmp(t.c_str(), kXMPFiles_OpenForRead | kXMPFiles_OpenOnlyXMP,
                                       packet);
    // A value that is no plain text counts as none: the search goes on with
    // the next form.
    std::string guid;
    for (const auto& form : kGuidForms) {
        if (!guid.empty())
            break;
        guid = get_tag_string(packet, form.open, form.close);
        if (!is_plain_text(guid))
            guid.clear();
    }
    return guid;
}

}  // namespace

PMString QEX5PRVImageItem::get_guid_string() const {
    std::string line = std::string(kGuidOpen) + kGuidClose;

    // The toolkit counts its initialisations: the host's own one stays, and
    // this lookup gives back exactly what it took.
    if (!SXMPMeta::Initialize()) {
        SXMPMeta::Terminate();
    } else if (!SXMPFiles::Initialize()) {
        SXMPFiles::Terminate();
        SXMPMeta::Terminate();
    } else {
        QEX5PRVPageItemCollector::m_xmp_init = true;
        try {
            QEX5PRVPageItemCollector::m_xmp_meta = new SXMPMeta;
            QEX5PRVPageItemCollector::m_xmp_file = new SXMPFiles;
            line = std::string(kGuidOpen) + find_guid(m_path) + kGuidClose;
        } catch (...) {
            // A damaged file or a failing toolkit: the image has no GUID.
        }
    }

    if (QEX5PRVPageItemCollector::m_xmp_init) {
        QEX5PRVPageItemCollector::m_xmp_init = false;
        delete QEX5PRVPageItemCollector::m_xmp_meta;
        delete QEX5PRVPageItemCollector::m_xmp_file;  // closes the file
        SXMPFiles::Terminate();
        SXMPMeta::Terminate();
        QEX5PRVPageItemCollector::m_xmp_meta = nullptr;
        QEX5PRVPageItemCollector::m_xmp_file = nullptr;
    }

    // The packet is the toolkit's UTF-8, and the forms cut it at ASCII bytes;
    // should the text still not decode, the image keeps its line all the same.
    PMString result;
    convert_strutf_to_pm(line, result);
    if (result.IsEmpty())
        result = PMString((std::string(kGuidOpen) + kGuidClose).c_str());
    return result;
}
