// The XMP packet of a placed file: the toolkit statics of
// QEX5PRVPageItemCollector, read_xmp and the tag search over the serialised
// packet. The lookup that drives them is QEX5PRVImageItem::get_guid_string.
#include "model/QEX5PRVPageItemCollector.h"

SXMPMeta* QEX5PRVPageItemCollector::m_xmp_meta = nullptr;
SXMPFiles* QEX5PRVPageItemCollector::m_xmp_file = nullptr;
bool QEX5PRVPageItemCollector::m_xmp_init = false;

void QEX5PRVPageItemCollector::read_xmp(const char* path, XMP_OptionBits options,
                                        std::string& out) {
    if (m_xmp_file == nullptr || m_xmp_meta == nullptr)
        return;
    // A format's own handler knows where its packet lives; for a format
    // without one (PDF among them) the file is scanned for a packet instead.
    if (!m_xmp_file->OpenFile(path, kXMP_UnknownFile, options | kXMPFiles_OpenUseSmartHandler) &&
        !m_xmp_file->OpenFile(path, kXMP_UnknownFile, options | kXMPFiles_OpenUsePacketScanning)) {
        return;
    }
    if (!m_xmp_file->GetXMP(m_xmp_meta, nullptr, nullptr))
        return;
    std::string s;
    m_xmp_meta->SerializeToBuffer(&s, 0, 0, "", "", 0);
    out = s;
}

std::string get_tag_string(std::string text, const char* open, const char* close) {
    std::string result;
    const std::string::size_type p = text.find(open);
    if (p == std::string::npos)
        return result;
    const std::string::size_type begin = p + std::char_traits<char>::length(open);
    const std::string::size_type end = text.find(close, begin);
    result = text.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
    return result;
}
