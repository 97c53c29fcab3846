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

#include <string>

#include "PMString.h"
#include "model/XmpClient.h"

class QEX5PRVPageItemCollector {
public:
    // ---- The model of one save -------------------------------------------
    // Construction, the fields, the page and item operations and the
    // per-page XML belong here (QEX5PRVPageItemCollector.cpp).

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
