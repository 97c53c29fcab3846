// The layout part of the description: the document's size, the PDF element,
// and the spreads with the Page element of every page, each page with the
// JPEG element of its preview.
//
// The previews and the PDF are Base64 texts of many megabytes, so the part is
// assembled in one buffer sized for them up front and each payload is
// widened into place once; a page's JPEG element is made only when its page
// is written and handed on without a copy.
#include <cmath>
#include <limits>
#include <string>
#include <utility>

#include "export/QEX5PRVResponder.h"
#include "model/QEX5PRVPageItemCollector.h"
#include "model/SnpInspectLayoutModel.h"
#include "model/TextEncoding.h"
#include "shell/QEX5PRVActionComponent.h"

#if PAGELUME_WITH_PDF
#include "export/PdfData.h"
#include "export/_SnpRunnerExportDocAsPDF.h"
#endif

namespace {

// Appends ASCII text (a literal, digits or Base64) as UTF-16 units.
// Long texts go through a small buffer that stays in the first-level cache,
// so the result is written once and never zero-filled first.
void append_ascii(std::u16string& out, const char* text, size_t length) {
    char16_t chunk[2048];
    while (length > 0) {
        const size_t count = length < 2048 ? length : 2048;
        for (size_t i = 0; i < count; ++i) {
            chunk[i] = static_cast<unsigned char>(text[i]);
        }
        out.append(chunk, count);
        text += count;
        length -= count;
    }
}

void append_ascii(std::u16string& out, const char* text) {
    append_ascii(out, text, std::char_traits<char>::length(text));
}

void append_ascii(std::u16string& out, const std::string& text) {
    append_ascii(out, text.data(), text.size());
}

// The decimal form of a number, as PMString::AppendNumber writes it.
void append_number(std::u16string& out, int32 number) {
    PMString text;
    text.AppendNumber(number);
    out += text.Units();
}

// A length in points as whole points, the fraction cut off toward zero. A
// length past the 32-bit range gives the nearest value in it, a NaN 0.
int32 whole_points(PMReal length) {
    if (std::isnan(length)) {
        return 0;
    }
    if (length >= static_cast<PMReal>(std::numeric_limits<int32>::max())) {
        return std::numeric_limits<int32>::max();
    }
    if (length <= static_cast<PMReal>(std::numeric_limits<int32>::min())) {
        return std::numeric_limits<int32>::min();
    }
    return static_cast<int32>(length);
}

// Room for the JPEG or PDF element around a payload, and for a page's own
// lines, so that the part is seldom moved while it grows.
constexpr size_t kElementRoom = 96;
constexpr size_t kPageRoom = 512;

// The three lines of the JPEG element of one preview.
PMString jpeg_element(const ImageData& preview) {
    std::u16string units;
    units.reserve(preview.m_base64.size() + kElementRoom);
    append_ascii(units, "<JPEG bytes=\"");
    append_number(units, static_cast<int32>(preview.m_base64.size()));
    append_ascii(units, "\" height=\"");
    append_number(units, preview.m_height);
    append_ascii(units, "\" width=\"");
    append_number(units, preview.m_width);
    append_ascii(units, "\">\n<Data>");
    append_ascii(units, preview.m_base64);
    append_ascii(units, "</Data>\n</JPEG>\n");
    PMString element;
    assign_pm_units(element, std::move(units));
    return element;
}

}  // namespace

#if PAGELUME_WITH_PDF
PMString QEX5PRVResponder::ExtractXMLData(InterfacePtr<IDocument>& document,
                                          std::vector<ImageData> const& previews,
                                          PMRect const& firstSpreadBounds, PdfData pdf)
#else
PMString QEX5PRVResponder::ExtractXMLData(InterfacePtr<IDocument>& document,
                                          std::vector<ImageData> const& previews,
                                          PMRect const& firstSpreadBounds)
#endif
{
    PMString result;
    instance_SnpRunnerInspectLayoutModel.Run(document);
    QEX5PRVPageItemCollector* collector = SnpInspectLayoutModel::m_pQEX5PRVPageItemCollector;
    if (collector == nullptr) {
        return result;
    }
    QEX5PRVPageItem page1;
    if (!collector->get_page(1, page1)) {
        return result;
    }
    const int32 width = whole_points(page1.m_page_bounds.Right() - page1.m_page_bounds.Left());
    const int32 height = whole_points(page1.m_page_bounds.Bottom() - page1.m_page_bounds.Top());

    size_t room = kPageRoom;
    for (const ImageData& preview : previews) {
        room += preview.m_base64.size() + kElementRoom + kPageRoom;
    }
#if PAGELUME_WITH_PDF
    const bool withPdf = _SnpRunnerExportDocAsPDF::generateAsPdf_m != 0 &&
                         !QEX5PRVActionComponent::m_save_wo_preview;
    if (withPdf) {
        room += pdf.m_base64.size() + kElementRoom;
    }
#endif
    std::u16string part;
    part.reserve(room);

    append_ascii(part, "<DocumentWidth>");
    append_number(part, width);
    append_ascii(part, "</DocumentWidth>\n<DocumentHeight>");
    append_number(part, height);
    append_ascii(part, "</DocumentHeight>\n");
#if PAGELUME_WITH_PDF
    if (withPdf) {
        append_ascii(part, "<PDF bytes=\"");
        append_number(part, static_cast<int32>(pdf.m_base64.size()));
        append_ascii(part, "\" height=\"");
        append_number(part, height);
        append_ascii(part, "\" width=\"");
        append_number(part, width);
        append_ascii(part, "\">\n<Data>");
        append_ascii(part, pdf.m_base64);
        append_ascii(part, "</Data>\n</PDF>\n");
        // The payload now lives in the part.
        std::string().swap(pdf.m_base64);
    }
#endif

    const int32 spreadWidth = whole_points(firstSpreadBounds.Right() - firstSpreadBounds.Left());
    const int32 spreadHeight = whole_points(firstSpreadBounds.Bottom() - firstSpreadBounds.Top());
    append_ascii(part, "<Spreads Count=\"");
    append_number(part, static_cast<int32>(collector->get_sc()));
    append_ascii(part, "\">\n");

    QEX5PRVPageItemCollector::PageNumberList pageNumbers;
    for (unsigned long sn = 1; sn <= collector->get_sc(); ++sn) {
        append_ascii(part, "<Spread>\n<Size>\n<x>");
        append_number(part, spreadWidth);
        append_ascii(part, "</x>\n<y>");
        append_number(part, spreadHeight);
        append_ascii(part, "</y>\n</Size>\n<Pages Count=\"");
        append_number(part, collector->get_pc_by_sn(sn));
        append_ascii(part, "\">\n");
        if (collector->get_copy_pn_by_sn(sn, pageNumbers)) {
            for (unsigned long pn : pageNumbers) {
                PMString preview;
                if (pn >= 1 && pn <= previews.size()) {
                    preview = jpeg_element(previews[pn - 1]);
                }
                const PMString page = collector->get_xml_string_for_page(pn, std::move(preview));
                part += page.Units();
            }
        }
        append_ascii(part, "</Pages>\n</Spread>\n");
    }
    append_ascii(part, "</Spreads>\n");

    assign_pm_units(result, std::move(part));
    return result;
}
