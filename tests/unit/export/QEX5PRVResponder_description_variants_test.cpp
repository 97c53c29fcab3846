// The layout part of the description: the document's size, the PDF element,
// the spreads with their pages, and each page's JPEG element, on documents
// walked by the real layout walk. Built for every deliverable: the one
// without the PDF rendition never writes a PDF element.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "export/CreatePagesPreview.h"
#include "export/QEX5PRVResponder.h"
#include "model/QEX5PRVPageItemCollector.h"
#include "model/SnpInspectLayoutModel.h"
#include "shell/QEX5PRVActionComponent.h"
#include "unit/export/ResponderFixture.h"
#include "unit/host/document/OpenTestDocument.h"

#if PAGELUME_WITH_PDF
#include "export/PdfData.h"
#include "export/_SnpRunnerExportDocAsPDF.h"
#endif

namespace {

using pagehost::DocumentBuilder;
using pagehost::OpenDocument;
using pagehost::testing::OpenTestDocuments;

// One page's preview as the responder gets it: its Base64 text and its height and width in pixels.
ImageData Preview(const std::string& base64, int32 height, int32 width) {
    ImageData preview;
    preview.m_base64 = base64;
    preview.m_height = height;
    preview.m_width = width;
    return preview;
}

// The JPEG element the layout part must write. bytes counts the characters of the Base64 text, not
// the decoded bytes, so "QUJD" gives 4; the attributes come in the order bytes, height, width.
std::string JpegElement(const ImageData& preview) {
    return "<JPEG bytes=\"" + std::to_string(preview.m_base64.size()) + "\" height=\"" +
           std::to_string(preview.m_height) + "\" width=\"" + std::to_string(preview.m_width) +
           "\">\n<Data>" + preview.m_base64 + "</Data>\n</JPEG>\n";
}

// The switches that the layout part reads, set for one test.
class LayoutSwitches : pagelume_test::ScopedPluginSettings {
public:
    // Sets the static switches for the whole test. In the deliverable without PDF there is no PDF
    // switch, so the flag is ignored.
    explicit LayoutSwitches(bool pdf, bool withoutPreview = false) {
        QEX5PRVActionComponent::m_save_wo_preview = withoutPreview;
#if PAGELUME_WITH_PDF
        _SnpRunnerExportDocAsPDF::generateAsPdf_m = pdf ? kTrue : kFalse;
#else
        (void)pdf;
#endif
    }
};

class LayoutPartTest : public pagelume_test::ResponderWalkTest {
protected:
    // Gives the collector page `pn` of spread 1, as a walk would.
    void AddPage(uint32 pn, const PMRect& bounds) {
        // Only spread, page number and bounds are set; the layout part takes page 1's bounds as
        // the document's size.
        QEX5PRVPageItem page;
        page.m_sn = 1;
        page.m_pn = pn;
        page.m_page_bounds = bounds;
        fCollector.add_page_item(pn, page);
    }
    // The layout part of `doc`, with `pdfBase64` as the PDF rendition's text.
    std::string LayoutOf(OpenDocument& doc, const std::vector<ImageData>& previews,
                         const PMRect& firstSpread, const std::string& pdfBase64 = "") {
        // ExtractXMLData takes the PDF text as a fourth argument only where the deliverable has
        // the rendition, hence the two calls.
        InterfacePtr<IDocument> document = DocumentOf(doc);
#if PAGELUME_WITH_PDF
        PdfData pdf;
        pdf.m_base64 = pdfBase64;
        return fResponder.ExtractXMLData(document, previews, firstSpread, pdf).GetPlatformString();
#else
        (void)pdfBase64;
        return fResponder.ExtractXMLData(document, previews, firstSpread).GetPlatformString();
#endif
    }
    // The Page element the collector writes for page `pn` with `preview`.
    std::string PageElement(unsigned long pn, const std::string& preview) {
        // The expected page text comes from the collector itself, so these tests check the order
        // and wrapping of the pages, not the page format.
        return fCollector.get_xml_string_for_page(pn, PMString(preview.c_str()))
            .GetPlatformString();
    }
};

// The opening of a Spread element: its size in whole points and the count of its pages.
std::string SpreadHead(int x, int y, int pages) {
    return "<Spread>\n<Size>\n<x>" + std::to_string(x) + "</x>\n<y>" + std::to_string(y) +
           "</y>\n</Size>\n<Pages Count=\"" + std::to_string(pages) + "\">\n";
}

const char* const kSpreadFoot = "</Pages>\n</Spread>\n";

TEST_F(LayoutPartTest, SpreadsAndPagesInWalkOrderWithTheirPreviews) {
    // PDF off, so no PDF element stands between the size lines and the spreads.
    LayoutSwitches switches(false);
    DocumentBuilder builder;
    // Two spreads: two 612 by 792 pages with a text frame on page 1, then one 595.276 by 841.89
    // page.
    builder.Story("Hello & <bye>")
        .Spread(2, 612, 792)
        .OnPage(1)
        .TextFrame({36, 36, 300, 200}, 0)
        .Spread(1, 595.276, 841.89);
    OpenDocument& doc = fDocs.Open(builder);
    const std::vector<ImageData> previews = {Preview("QUJD", 11, 22), Preview("RA==", 33, 44),
                                             Preview("", 0, 0)};
    // Every spread's Size comes from this one rectangle, the first spread's: 1224.9 - (-0.5) =
    // 1225.4 gives x 1225, and 802.99 - 10 = 792.99 gives y 792. The second spread is written with
    // the same size.
    const std::string layout = LayoutOf(doc, previews, PMRect(-0.5, 10, 1224.9, 802.99));

    // The document's size is the first page's, 612 by 792, and previews go to the pages in walk
    // order, so page 3 gets the third one.
    const std::string expected =
        "<DocumentWidth>612</DocumentWidth>\n"
        "<DocumentHeight>792</DocumentHeight>\n"
        "<Spreads Count=\"2\">\n" +
        SpreadHead(1225, 792, 2) + PageElement(1, JpegElement(previews[0])) +
        PageElement(2, JpegElement(previews[1])) + kSpreadFoot + SpreadHead(1225, 792, 1) +
        PageElement(3, JpegElement(previews[2])) + kSpreadFoot + "</Spreads>\n";
    EXPECT_EQ(layout, expected);
    EXPECT_NE(layout.find("<Story bytes="), std::string::npos) << "the walk filled the collector";
    EXPECT_NE(layout.find("<JPEG bytes=\"0\" height=\"0\" "
                          "width=\"0\">\n<Data></Data>\n</JPEG>\n"),
              std::string::npos)
        << "an empty preview still has its element";
}

TEST_F(LayoutPartTest, SizesAreWholePointsCutTowardZero) {
    LayoutSwitches switches(false);
    // In the third case x is 1224.5 + 0.75 = 1225.25, cut to 1225, where cutting each side first
    // would give 1224; y is 1620.2 - 828.25 = 791.95, cut to 791. In the last case the differences
    // 0.5 and -0.5 both cut to 0.
    static const struct {
        double pageWidth, pageHeight;
        PMRect firstSpread;
        const char* width;
        const char* height;
        const char* x;
        const char* y;
    } cases[] = {
        {612, 792, PMRect(0, 0, 612, 792), "612", "792", "612", "792"},
        {595.276, 841.89, PMRect(0, 0, 595.276, 841.89), "595", "841", "595", "841"},
        // The difference is cut once, after the subtraction.
        {612.9999, 1, PMRect(-0.75, 828.25, 1224.5, 1620.2), "612", "1", "1225", "791"},
        {1, 15552, PMRect(10, 10, 10.5, 9.5), "1", "15552", "0", "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.pageWidth << " x " << c.pageHeight);
        // A fresh collector for each case goes into the static pointer that the walk fills, so no
        // pages from an earlier case show up; the fixture's collector is put back at the end of
        // the case.
        QEX5PRVPageItemCollector collector;
        SnpInspectLayoutModel::m_pQEX5PRVPageItemCollector = &collector;
        DocumentBuilder builder;
        builder.Spread(1, c.pageWidth, c.pageHeight);
        const std::string layout = LayoutOf(fDocs.Open(builder), {}, c.firstSpread);
        // Everything before the first Spread element: the size lines and the opening of Spreads
        // with one spread.
        EXPECT_EQ(layout.substr(0, layout.find("<Spread>")),
                  std::string("<DocumentWidth>") + c.width + "</DocumentWidth>\n<DocumentHeight>" +
                      c.height + "</DocumentHeight>\n<Spreads Count=\"1\">\n");
        EXPECT_NE(layout.find(std::string("<Size>\n<x>") + c.x + "</x>\n<y>" + c.y + "</y>\n"),
                  std::string::npos);
        SnpInspectLayoutModel::m_pQEX5PRVPageItemCollector = &fCollector;
    }
}

TEST_F(LayoutPartTest, PreviewsThatStopEarlyLeaveTheLaterPagesEmpty) {
    LayoutSwitches switches(false);
    // From no previews up to one for each of the three pages.
    static const struct { size_t previews; } cases[] = {{0}, {1}, {2}, {3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.previews);
        QEX5PRVPageItemCollector collector;
        SnpInspectLayoutModel::m_pQEX5PRVPageItemCollector = &collector;
        DocumentBuilder builder;
        builder.Spread(3);
        OpenDocument& doc = fDocs.Open(builder);
        std::vector<ImageData> previews;
        for (size_t i = 0; i < c.previews; ++i)
            previews.push_back(Preview(std::string(4 * (i + 1), 'A'), 10, 20));
        const std::string layout = LayoutOf(doc, previews, PMRect(0, 0, 1836, 792));
        std::string pages;
        // Pages past the last preview get an empty preview text, not a JPEG element.
        for (unsigned long pn = 1; pn <= 3; ++pn)
            pages +=
                collector
                    .get_xml_string_for_page(
                        pn, PMString(pn <= c.previews ? JpegElement(previews[pn - 1]).c_str() : ""))
                    .GetPlatformString();
        // All three pages must stand in order inside the one spread of 1836 by 792.
        EXPECT_NE(layout.find(SpreadHead(1836, 792, 3) + pages + kSpreadFoot), std::string::npos)
            << layout;
        SnpInspectLayoutModel::m_pQEX5PRVPageItemCollector = &fCollector;
    }
}

TEST_F(LayoutPartTest, WithoutPage1ThereIsNoLayoutPart) {
    LayoutSwitches switches(true);
    // A document without spreads leaves the collector as it was; here it
    // holds page 2 only.
    AddPage(2, PMRect(0, 0, 612, 792));
    OpenDocument& doc = fDocs.Open(DocumentBuilder());
    // Even with the PDF switch on and a preview and PDF text given, the result is empty.
    EXPECT_EQ(LayoutOf(doc, {Preview("QUJD", 1, 1)}, PMRect(0, 0, 612, 792), "UERG"), "");
}

TEST_F(LayoutPartTest, Page1WithoutSpreadsGivesAnEmptySpreadsElement) {
    LayoutSwitches switches(false);
    AddPage(1, PMRect(0, 0, 400, 300));
    OpenDocument& doc = fDocs.Open(DocumentBuilder());
    // An empty first-spread rectangle and no previews: the size still comes from page 1's bounds,
    // and Spreads opens and closes with a count of zero.
    EXPECT_EQ(LayoutOf(doc, {}, PMRect()),
              "<DocumentWidth>400</DocumentWidth>\n<DocumentHeight>300</"
              "DocumentHeight>\n"
              "<Spreads Count=\"0\">\n</Spreads>\n");
}

TEST_F(LayoutPartTest, ThePdfElementStandsBetweenTheSizeAndTheSpreads) {
    // 1000 bytes are 333 full groups of three plus one byte left over, so 334 groups of four
    // characters, 1336 in all, the last group ending in two padding signs.
    const std::string pdf1000 = std::string(1332, 'Q') + "QQ==";  // the Base64 of 1000 bytes
    static const struct {
        const char* what;
        bool pdf;
        bool withoutPreview;
        bool element;
        bool empty;
    } cases[] = {
        {"on", true, false, true, false},
        {"on, but the rendition failed", true, false, true, true},
        {"off", false, false, false, false},
        {"while the save-without-preview action saves", true, true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LayoutSwitches switches(c.pdf, c.withoutPreview);
        QEX5PRVPageItemCollector collector;
        SnpInspectLayoutModel::m_pQEX5PRVPageItemCollector = &collector;
        DocumentBuilder builder;
        builder.Spread(1, 595.276, 841.89);
        // A failed rendition is an empty PDF text; its element is still written, with bytes="0"
        // and empty Data.
        const std::string payload = c.empty ? "" : pdf1000;
        const std::string layout =
            LayoutOf(fDocs.Open(builder), {Preview("QUJD", 1100, 800)}, PMRect(), payload);
        const std::string head =
            "<DocumentWidth>595</DocumentWidth>\n<DocumentHeight>841</"
            "DocumentHeight>\n";
        // The PDF element's height and width are the document's size in whole points, 841 and 595,
        // not pixels.
        const std::string element = "<PDF bytes=\"" + std::to_string(payload.size()) +
                                    "\" height=\"841\" width=\"595\">\n<Data>" + payload +
                                    "</Data>\n</PDF>\n";
#if PAGELUME_WITH_PDF
        if (c.element) {
            // The size lines come first, and the PDF element follows right after them.
            EXPECT_EQ(layout.compare(0, head.size() + element.size(), head + element), 0)
                << layout.substr(0, 200);
            if (!c.empty) {
                EXPECT_NE(element.find("bytes=\"1336\""), std::string::npos);
            }
            // Spreads starts right after the PDF element, with nothing between them.
            EXPECT_EQ(layout.find("<Spreads"), head.size() + element.size());
        } else {
            // The switch is off, or the save-without-preview action is saving: no PDF element at
            // all.
            EXPECT_EQ(layout.find("<PDF"), std::string::npos);
        }
#else
        EXPECT_EQ(layout.find("<PDF"), std::string::npos) << "this deliverable has no PDF";
#endif
        EXPECT_NE(layout.find("<JPEG bytes=\"4\" height=\"1100\" width=\"800\">"),
                  std::string::npos)
            << "JPEG sizes are the preview's pixels";
        SnpInspectLayoutModel::m_pQEX5PRVPageItemCollector = &fCollector;
    }
}

}  // namespace
