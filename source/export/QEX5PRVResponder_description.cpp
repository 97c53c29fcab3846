// The layout part of the description: the document's size, the PDF element,
// and the spreads with the Page element of every page, each page with the
// JPEG element of its preview.
//
// The previews and the PDF are Base64 texts of many megabytes, all ASCII, so
// the part is assembled as UTF-8 in one buffer sized for them up front: each
// payload is copied into place once, never widened to host text, and the
// save's own build lets go of each payload as soon as it stands in the part.
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <utility>
#include <vector>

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

void append_text(std::string& out, const char* text) {
    out.append(text, std::strlen(text));
}

// The decimal form of a number, as PMString::AppendNumber writes it.
void append_number(std::string& out, int32 number) {
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
    out.append(digits, static_cast<size_t>(end - digits));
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

// Room for the JPEG or PDF element around a payload, for a spread's own
// lines, and for the envelope that the build wraps around the part, so that
// the part is written into one block that is never moved to a larger one.
constexpr size_t kElementRoom = 96;
constexpr size_t kSpreadRoom = 160;
constexpr size_t kEnvelopeRoom = 64 << 10;

// Appends the three lines of the JPEG element of one preview.
void append_jpeg_element(std::string& out, const ImageData& preview) {
    append_text(out, "<JPEG bytes=\"");
    append_number(out, static_cast<int32>(preview.m_base64.size()));
    append_text(out, "\" height=\"");
    append_number(out, preview.m_height);
    append_text(out, "\" width=\"");
    append_number(out, preview.m_width);
    append_text(out, "\">\n<Data>");
    out += preview.m_base64;
    append_text(out, "</Data>\n</JPEG>\n");
}

// The collector's Page element puts the preview right after this line, which
// follows only fixed tags and numbers.
constexpr char kPreviewLine[] = "<Preview>\n";

// What the layout part is made of.
struct LayoutSources {
    const QEX5PRVPageItemCollector* collector;
    PMRect firstSpreadBounds;
    const std::vector<ImageData>* previews;
    // The same list when its payloads may be let go once written; else null.
    std::vector<ImageData>* ownedPreviews;
    // The PDF's Base64 text when the PDF element is written; else null.
    std::string* pdf;
};

// The UTF-8 of one Page element, without its preview, in a shared buffer.
struct PageText {
    unsigned long pn;
    size_t begin;
    size_t cut;  // where the preview goes; npos when it has no place
    size_t end;
};

// Appends the layout part as UTF-8. The host text of a page ends where
// convert_pm_to_strutf ends it (at a U+0000 or a lone surrogate); the part
// then ends there too, as it would had it been converted whole.
void append_layout_part(const LayoutSources& in, std::string& out) {
    const QEX5PRVPageItemCollector& collector = *in.collector;
    QEX5PRVPageItem page1;
    if (!collector.get_page(1, page1)) {
        return;
    }
    const int32 width = whole_points(page1.m_page_bounds.Right() - page1.m_page_bounds.Left());
    const int32 height = whole_points(page1.m_page_bounds.Bottom() - page1.m_page_bounds.Top());

    // The Page elements first, to know the part's size before it is written.
    std::string pagesText;
    std::vector<PageText> pages;
    std::vector<size_t> spreadEnds;  // one past each spread's last page
    bool stopped = false;
    QEX5PRVPageItemCollector::PageNumberList pageNumbers;
    const unsigned long spreadCount = collector.get_sc();
    for (unsigned long sn = 1; sn <= spreadCount && !stopped; ++sn) {
        if (collector.get_copy_pn_by_sn(sn, pageNumbers)) {
            for (unsigned long pn : pageNumbers) {
                const size_t begin = pagesText.size();
                stopped = !append_pm_as_strutf(collector.get_xml_string_for_page(pn, PMString()),
                                               pagesText);
                size_t cut = pagesText.find(kPreviewLine, begin);
                if (cut != std::string::npos) {
                    cut += sizeof kPreviewLine - 1;
                }
                pages.push_back({pn, begin, cut, pagesText.size()});
                if (stopped) {
                    break;
                }
            }
        }
        spreadEnds.push_back(pages.size());
    }
    const auto previewOf = [&](const PageText& page) -> const ImageData* {
        const bool has =
            page.pn >= 1 && page.pn <= in.previews->size() && page.cut != std::string::npos;
        return has ? &(*in.previews)[page.pn - 1] : nullptr;
    };

    size_t room = kEnvelopeRoom + pagesText.size() + kSpreadRoom * (spreadCount + 1);
    for (const PageText& page : pages) {
        if (const ImageData* preview = previewOf(page)) {
            room += preview->m_base64.size() + kElementRoom;
        }
    }
    if (in.pdf) {
        room += in.pdf->size() + kElementRoom;
    }
    out.reserve(out.size() + room);

    append_text(out, "<DocumentWidth>");
    append_number(out, width);
    append_text(out, "</DocumentWidth>\n<DocumentHeight>");
    append_number(out, height);
    append_text(out, "</DocumentHeight>\n");
    if (in.pdf) {
        append_text(out, "<PDF bytes=\"");
        append_number(out, static_cast<int32>(in.pdf->size()));
        append_text(out, "\" height=\"");
        append_number(out, height);
        append_text(out, "\" width=\"");
        append_number(out, width);
        append_text(out, "\">\n<Data>");
        out += *in.pdf;
        append_text(out, "</Data>\n</PDF>\n");
        // The payload now lives in the part.
        std::string().swap(*in.pdf);
    }

    const int32 spreadWidth =
        whole_points(in.firstSpreadBounds.Right() - in.firstSpreadBounds.Left());
    const int32 spreadHeight =
        whole_points(in.firstSpreadBounds.Bottom() - in.firstSpreadBounds.Top());
    append_text(out, "<Spreads Count=\"");
    append_number(out, static_cast<int32>(spreadCount));
    append_text(out, "\">\n");

    size_t next = 0;
    for (size_t s = 0; s < spreadEnds.size(); ++s) {
        append_text(out, "<Spread>\n<Size>\n<x>");
        append_number(out, spreadWidth);
        append_text(out, "</x>\n<y>");
        append_number(out, spreadHeight);
        append_text(out, "</y>\n</Size>\n<Pages Count=\"");
        append_number(out, collector.get_pc_by_sn(s + 1));
        append_text(out, "\">\n");
        for (; next < spreadEnds[s]; ++next) {
            const PageText& page = pages[next];
            if (const ImageData* preview = previewOf(page)) {
                out.append(pagesText, page.begin, page.cut - page.begin);
                append_jpeg_element(out, *preview);
                out.append(pagesText, page.cut, page.end - page.cut);
                if (in.ownedPreviews) {
                    std::string().swap((*in.ownedPreviews)[page.pn - 1].m_base64);
                }
            } else {
                out.append(pagesText, page.begin, page.end - page.begin);
            }
        }
        if (stopped && s + 1 == spreadEnds.size()) {
            return;
        }
        append_text(out, "</Pages>\n</Spread>\n");
    }
    append_text(out, "</Spreads>\n");
}

}  // namespace

namespace {

// Runs the layout walk of the save in progress, then appends the layout part
// made from its collector and `in`'s payloads.
void walk_and_append(InterfacePtr<IDocument>& document, LayoutSources in, std::string& out) {
    QEX5PRVResponder::instance_SnpRunnerInspectLayoutModel.Run(document);
    in.collector = SnpInspectLayoutModel::m_pQEX5PRVPageItemCollector;
    if (in.collector != nullptr) {
        append_layout_part(in, out);
    }
}

#if PAGELUME_WITH_PDF
// The PDF element is written when the rendition is on; the responder builds
// no description at all while the save-without-preview action runs.
bool with_pdf() {
    return _SnpRunnerExportDocAsPDF::generateAsPdf_m != 0 &&
           !QEX5PRVActionComponent::m_save_wo_preview;
}
#endif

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
    std::string part;
#if PAGELUME_WITH_PDF
    walk_and_append(
        document,
        {nullptr, firstSpreadBounds, &previews, nullptr, with_pdf() ? &pdf.m_base64 : nullptr},
        part);
#else
    walk_and_append(document, {nullptr, firstSpreadBounds, &previews, nullptr, nullptr}, part);
#endif
    PMString result;
    convert_strutf_to_pm(part, result);
    return result;
}

#if PAGELUME_WITH_PDF
void QEX5PRVResponder::AppendXMLData(InterfacePtr<IDocument>& document,
                                     std::vector<ImageData>& previews,
                                     PMRect const& firstSpreadBounds, PdfData& pdf,
                                     std::string& out) {
    walk_and_append(
        document,
        {nullptr, firstSpreadBounds, &previews, &previews, with_pdf() ? &pdf.m_base64 : nullptr},
        out);
}
#else
void QEX5PRVResponder::AppendXMLData(InterfacePtr<IDocument>& document,
                                     std::vector<ImageData>& previews,
                                     PMRect const& firstSpreadBounds, std::string& out) {
    walk_and_append(document, {nullptr, firstSpreadBounds, &previews, &previews, nullptr}, out);
}
#endif
