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
#pragma once

#include <string>

#include "PMString.h"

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

    // ---- Layout GUID of placed files ----------------------------------------
    // The toolkit statics and read_xmp belong here.
};
