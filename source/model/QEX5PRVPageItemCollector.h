// QEX5PRVPageItemCollector: the model of one save (spreads, pages, placed
// images and text frames as the layout walk found them) and the class statics
// that every XML text of the description passes through.
//
// The save responder owns one collector for the length of one save; the
// statics live from the plug-in's load to its unload. All of it runs on the
// host thread that delivers the save signal and none of it is locked.
//
// The members are defined by facet:
//   QEX5PRVPageItemCollector.cpp          the model and the per-page XML
//   QEX5PRVPageItemCollector_escape.cpp   the XML text sanitiser
//   QEX5PRVPageItemCollector_xmp.cpp      the XMP packet of a placed file
#pragma once

#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "PMString.h"
#include "PMTypes.h"
#include "model/QEX5PRVImageItem.h"
#include "model/QEX5PRVPageItem.h"
#include "model/QEX5PRVTextItem.h"
#include "model/XmpClient.h"

class QEX5PRVPageItemCollector {
public:
    // ---- The model of one save (QEX5PRVPageItemCollector.cpp) ------------
    //
    // The layout walk fills it, in the walk's order; the layout part of the
    // description reads it. Nothing is removed while it lives. Page numbers
    // count from 1 in page-list order, spread numbers from 1 in spread-list
    // order.

    typedef std::vector<unsigned long> PageNumberList;
    typedef std::map<int32, QEX5PRVPageItem> PageMap;
    typedef std::vector<QEX5PRVImageItem> ImageItemList;
    typedef std::vector<QEX5PRVTextItem> TextItemList;

    // An empty model: both numbers 0, every container empty.
    QEX5PRVPageItemCollector();
    virtual ~QEX5PRVPageItemCollector();

    void set_cur_sn(unsigned long sn);
    unsigned long get_cur_sn() const;
    void set_sc(unsigned long sc);
    unsigned long get_sc() const;

    // Stores a copy of `page` under `pn` (replacing what was there) and
    // appends `pn` to the list of the spread page.m_sn, even when the list
    // holds it already: the walk asks get_page first.
    void add_page_item(unsigned long pn, QEX5PRVPageItem& page);
    // True and a copy of the page in `out`; false and `out` untouched when
    // the model holds no page `pn`.
    bool get_page(unsigned long pn, QEX5PRVPageItem& out) const;
    // Entries in the spread's list; 0 for a spread the model does not hold.
    int32 get_pc_by_sn(unsigned long sn) const;
    // True and `out` replaced by the spread's page numbers in order of
    // addition; false and `out` untouched for a spread the model does not hold.
    bool get_copy_pn_by_sn(unsigned long sn, PageNumberList& out) const;

    void add_image_item(QEX5PRVImageItem& item);
    void add_text_item(QEX5PRVTextItem& item);

    // The Page element of page `pn`: its number and size in millimetres, the
    // preview text as passed (it brings its own line feed), then the Images
    // and Text elements of the items that page `pn` owns, in order of
    // addition, each left out when there is no such item. Empty when the
    // model holds no page `pn`. Takes time in proportion to that page's items
    // and texts, whatever the size of the document.
    PMString get_xml_string_for_page(unsigned long pn, PMString preview) const;

    // m_sn of page `pn`; 0 for a page the model does not hold.
    unsigned long get_sn_by_pn(unsigned long pn) const;
    int32 get_page_count() const;
    void get_copy_page_items(PageMap& out) const;
    void get_copy_image_items(ImageItemList& out) const;
    void get_copy_text_items(TextItemList& out) const;

private:
    uint32 m_cur_sn;                                       // spread the walk is visiting
    std::map<uint32, std::vector<uint32>> m_spread_pages;  // page numbers per spread
    uint32 m_sc;                                           // spreads of the document
    PageMap m_pages;                                       // by page number
    ImageItemList m_image_items;                           // in order of addition
    TextItemList m_text_items;                             // in order of addition
    // Positions in the item lists of the items that each page owns, in
    // order, so that a page's element does not look at the other pages' items.
    std::unordered_map<uint32, std::vector<std::size_t>> m_image_items_by_pn;
    std::unordered_map<uint32, std::vector<std::size_t>> m_text_items_by_pn;

public:
    // ---- XML text sanitiser (QEX5PRVPageItemCollector_escape.cpp) ---------

    // Writes `in` into `out` as text that may stand in an XML element: the
    // control characters below 0x20 other than tab, line feed and carriage
    // return are removed, and the ampersand, less-than, greater-than and double
    // quote become the entity texts below (the apostrophe stays). Entities
    // already in `in` are text like any other: "&amp;" becomes "&amp;amp;".
    // The text ends where its UTF-8 form would end: at a U+0000 or at a
    // surrogate without its partner.
    //
    // When m_convert_unc_path is set, the text is first read as a Mac path
    // and, when it lies on a mounted file-server volume, replaced by its UNC
    // form (converrt_mac2unc_path); the call clears the flag whatever its
    // input, an empty one included.
    //
    // `in` and `out` may be the same string. Returns true when a character was
    // removed or an entity inserted; the path conversion does not count.
    static bool check_for_unallowed_symb(const PMString& in, PMString& out);

    // The entity texts that replace the four XML-special characters.
    static const std::string m_allowed_symbol_amp;    // "&amp;" for '&'
    static const std::string m_allowed_symbol_lt;     // "&lt;" for '<'
    static const std::string m_allowed_symbol_gt;     // "&gt;" for '>'
    static const std::string m_allowed_symbol_quote;  // "&quot;" for '"'

    // One-shot request: the next call of check_for_unallowed_symb converts its
    // text from a Mac path to a UNC path first. Set by the image item right
    // before it escapes its link path; false at load.
    static bool m_convert_unc_path;

    // ---- Layout GUID of placed files (QEX5PRVPageItemCollector_xmp.cpp) ---

    // The toolkit's objects during one GUID lookup of an image item: null and
    // false between lookups. The lookup initialises the toolkit, sets
    // m_xmp_init, creates both objects, and undoes all of it before it ends.
    static SXMPMeta* m_xmp_meta;   // receives the packet of the placed file
    static SXMPFiles* m_xmp_file;  // opens the placed file
    static bool m_xmp_init;        // the toolkit is initialised for the lookup

    // Opens the file at `path` (UTF-8) through m_xmp_file with the open
    // options `options`, first with the format's own smart handler and, when
    // that cannot open it, by scanning the file for a packet; reads the packet
    // into m_xmp_meta and sets `out` to its serialised text in the toolkit's
    // default layout. `out` stays untouched when the file cannot be opened
    // either way or holds no XMP, and when there is no lookup under way.
    // Toolkit failures arrive as XMP_Error, for the caller to catch. `path`
    // may be the text of `out` itself: `out` changes only after the last use
    // of the path.
    static void read_xmp(const char* path, XMP_OptionBits options, std::string& out);
};

// The text between the first occurrence of `open` in `text` and the next
// occurrence of `close` after it; up to the end of `text` when `close` does not
// follow; empty when `open` does not occur.
std::string get_tag_string(std::string text, const char* open, const char* close);
