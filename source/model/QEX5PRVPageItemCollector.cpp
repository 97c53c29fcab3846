// The model of one save and the per-page XML.
#include "model/QEX5PRVPageItemCollector.h"

#include <limits>

#include "model/QEX5PRVPageItem.h"

namespace {

// The key of page `pn` in the page map. Page numbers come from 32-bit page
// indices; a wider number names no page.
bool page_key(unsigned long pn, int32& key) {
    // A number beyond 32 bits is refused rather than cut: without the check, 2^32 + 1 would be cut
    // to 1 and name page 1.
    if (pn > static_cast<unsigned long>(std::numeric_limits<uint32>::max()))
        return false;
    key = static_cast<int32>(static_cast<uint32>(pn));
    return true;
}

// This is the same range rule for spread numbers and item owners, with an unsigned key.
bool item_key(unsigned long pn, uint32& key) {
    if (pn > static_cast<unsigned long>(std::numeric_limits<uint32>::max()))
        return false;
    key = static_cast<uint32>(pn);
    return true;
}

// Appends the Images or Text element of one page: the opening line with the
// count, each item's element in list order, the closing line; nothing when
// the page owns no item.
template <class List>
void append_items(PMString& out, const char* open, const char* close, const List& items,
                  const std::unordered_map<uint32, std::vector<std::size_t>>& by_pn, uint32 pn) {
    // A page with no entry or an empty list gets no element at all, so there is never an element
    // whose count is 0.
    auto found = by_pn.find(pn);
    if (found == by_pn.end() || found->second.empty())
        return;
    out.Append(open);
    // The count is the number of positions recorded for the page, so it always matches the
    // elements written below.
    out.AppendNumber(static_cast<int32>(found->second.size()));
    // This closes the Count attribute that `open` begins.
    out.Append("\">\n");
    for (std::size_t index : found->second)
        out.Append(items[index].get_xml_string());
    out.Append(close);
}

}  // namespace

QEX5PRVPageItemCollector::QEX5PRVPageItemCollector() : m_cur_sn(0), m_sc(0) {}

QEX5PRVPageItemCollector::~QEX5PRVPageItemCollector() {}

void QEX5PRVPageItemCollector::set_cur_sn(unsigned long sn) {
    // There is no range check here: a wider number keeps only its low 32 bits.
    m_cur_sn = static_cast<uint32>(sn);
}

unsigned long QEX5PRVPageItemCollector::get_cur_sn() const {
    return m_cur_sn;
}

void QEX5PRVPageItemCollector::set_sc(unsigned long sc) {
    m_sc = static_cast<uint32>(sc);
}

unsigned long QEX5PRVPageItemCollector::get_sc() const {
    return m_sc;
}

void QEX5PRVPageItemCollector::add_page_item(unsigned long pn, QEX5PRVPageItem& page) {
    int32 key = 0;
    if (!page_key(pn, key))
        return;
    m_pages[key] = page;
    // The cast is exact, because page_key has just accepted `pn`.
    m_spread_pages[page.m_sn].push_back(static_cast<uint32>(pn));
}

bool QEX5PRVPageItemCollector::get_page(unsigned long pn, QEX5PRVPageItem& out) const {
    int32 key = 0;
    if (!page_key(pn, key))
        return false;
    auto found = m_pages.find(key);
    if (found == m_pages.end())
        return false;
    out = found->second;
    return true;
}

// A number beyond 32 bits counts as a spread with no pages.
int32 QEX5PRVPageItemCollector::get_pc_by_sn(unsigned long sn) const {
    uint32 key = 0;
    if (!item_key(sn, key))
        return 0;
    auto found = m_spread_pages.find(key);
    return found == m_spread_pages.end() ? 0 : static_cast<int32>(found->second.size());
}

bool QEX5PRVPageItemCollector::get_copy_pn_by_sn(unsigned long sn, PageNumberList& out) const {
    uint32 key = 0;
    if (!item_key(sn, key))
        return false;
    auto found = m_spread_pages.find(key);
    if (found == m_spread_pages.end())
        return false;
    out.assign(found->second.begin(), found->second.end());
    return true;
}

void QEX5PRVPageItemCollector::add_image_item(QEX5PRVImageItem& item) {
    // The position is taken before the push, so it equals the index the item is about to get.
    m_image_items_by_pn[item.m_pn].push_back(m_image_items.size());
    m_image_items.push_back(item);
}

void QEX5PRVPageItemCollector::add_text_item(QEX5PRVTextItem& item) {
    // As with images, the position is recorded first so that it indexes the new item.
    m_text_items_by_pn[item.m_pn].push_back(m_text_items.size());
    m_text_items.push_back(item);
}

PMString QEX5PRVPageItemCollector::get_xml_string_for_page(unsigned long pn,
                                                           PMString preview) const {
    PMString out;
    QEX5PRVPageItem page;
    if (!get_page(pn, page))
        return out;
    uint32 owner = 0;
    // This cannot fail, because get_page has already accepted the same `pn`.
    item_key(pn, owner);

    out.Append("<Page ID=\"");
    // The ID is the stored page's own m_pn, not the key `pn` it was looked up by.
    out.AppendNumber(static_cast<int32>(page.m_pn));
    out.Append("\">\n<Size>\n<x>");
    // The width is the right edge of the page bounds: 612 pt x 25.4 / 72 = 215.9, which is written
    // as 215.
    out.AppendNumber(convert_pt_to_mm(page.m_page_bounds.Right()));
    out.Append("</x>\n<y>");
    out.AppendNumber(convert_pt_to_mm(page.m_page_bounds.Bottom()));
    out.Append("</y>\n</Size>\n<Preview>\n");
    out.Append(preview);
    out.Append("</Preview>\n");
    append_items(out, "<Images Count=\"", "</Images>\n", m_image_items, m_image_items_by_pn, owner);
    append_items(out, "<Text Count=\"", "</Text>\n", m_text_items, m_text_items_by_pn, owner);
    out.Append("</Page>\n");
    return out;
}

unsigned long QEX5PRVPageItemCollector::get_sn_by_pn(unsigned long pn) const {
    QEX5PRVPageItem page;
    // A page held on spread 0 also answers 0, the same as a missing page.
    return get_page(pn, page) ? page.m_sn : 0;
}

int32 QEX5PRVPageItemCollector::get_page_count() const {
    // This counts distinct page numbers; the spread lists may count a number twice.
    return static_cast<int32>(m_pages.size());
}

void QEX5PRVPageItemCollector::get_copy_page_items(PageMap& out) const {
    out = m_pages;
}

void QEX5PRVPageItemCollector::get_copy_image_items(ImageItemList& out) const {
    out = m_image_items;
}

void QEX5PRVPageItemCollector::get_copy_text_items(TextItemList& out) const {
    out = m_text_items;
}
