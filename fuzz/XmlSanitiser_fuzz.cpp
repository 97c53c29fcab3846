// The plug-in's XML text sanitiser (check_for_unallowed_symb) on any UTF-16
// text: its output is well-formed XML both as the text of an element and as
// an attribute value in double quotes, as expat reads them, and equals what
// a plain reference makes of the input. Also with the output as its own
// input (the same string in and out).
#include <expat.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "PMString.h"
#include "model/QEX5PRVPageItemCollector.h"
#include "model/TextEncoding.h"

namespace {

[[noreturn]] void Fail(const std::string& what) {
    std::fprintf(stderr, "XmlSanitiser: %s\n", what.c_str());
    std::abort();
}

// The input up to its first U+0000 or lone surrogate, without control
// characters other than tab, line feed and carriage return and without
// U+FFFE and U+FFFF, with the four special characters as entities.
std::u16string Reference(const std::u16string& in) {
    std::u16string out;
    for (std::size_t i = 0; i < in.size(); ++i) {
        const char16_t u = in[i];
        if (u == 0)
            break;
        if (u >= 0xD800 && u <= 0xDFFF) {
            if (u >= 0xDC00 || i + 1 >= in.size() || (in[i + 1] & 0xFC00) != 0xDC00)
                break;
            out += u;
            out += in[++i];
            continue;
        }
        if ((u < 0x20 && u != u'\t' && u != u'\n' && u != u'\r') || u >= 0xFFFE)
            continue;
        switch (u) {
            case u'&':
                out += u"&amp;";
                break;
            case u'<':
                out += u"&lt;";
                break;
            case u'>':
                out += u"&gt;";
                break;
            case u'"':
                out += u"&quot;";
                break;
            default:
                out += u;
        }
    }
    return out;
}

void ExpectWellFormed(const std::string& xml, const char* as) {
    XML_Parser parser = XML_ParserCreateNS("UTF-8", ' ');
    const bool ok =
        XML_Parse(parser, xml.data(), static_cast<int>(xml.size()), 1) != XML_STATUS_ERROR;
    const std::string error = ok ? "" : XML_ErrorString(XML_GetErrorCode(parser));
    XML_ParserFree(parser);
    if (!ok)
        Fail(std::string("not well-formed as ") + as + " (" + error + "): " + xml);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::u16string units(size / 2, u'\0');
    if (!units.empty())
        std::memcpy(&units[0], data, units.size() * 2);

    QEX5PRVPageItemCollector::m_convert_unc_path = false;  // no commands run here
    PMString out;
    QEX5PRVPageItemCollector::check_for_unallowed_symb(PMString(units), out);
    const std::u16string expected = Reference(units);
    if (out.Units() != expected)
        Fail("the sanitised text differs from the reference's");

    std::string text;
    convert_pm_to_strutf(out, text);
    PMString back;
    convert_strutf_to_pm(text, back);
    if (back.Units() != out.Units())
        Fail("the sanitised text has no whole UTF-8 form");
    ExpectWellFormed("<t>" + text + "</t>", "element text");
    ExpectWellFormed("<t a=\"" + text + "\"/>", "an attribute value");

    // In place: the string is its own input.
    PMString same(units);
    QEX5PRVPageItemCollector::check_for_unallowed_symb(same, same);
    if (same.Units() != expected)
        Fail("sanitised in place, the text differs");
    return 0;
}
