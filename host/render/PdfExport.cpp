/*
 * Builds the whole PDF in memory with cairo's PDF surface, then writes it to disk in one step.
 * RenderPdf checks the settings and makes a surface that streams its output into a string. It
 * draws each page of the page list through DrawPage with one shared picture cache, and in
 * interactive mode adds an outline entry per page. ExportPdf checks the format and the target
 * path, renders the PDF, creates the target's folder and hands the bytes to WriteFileAtomically.
 */
#include "core/HostTiming.h"
#include "render/PdfExport.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <memory>
#include <stdexcept>
#include <system_error>

#include "core/AtomicFile.h"
#include "core/PageProgress.h"
#include "document/OpenDocument.h"
#include "render/PageDrawing.h"
#include "render/PdfExportSettings.h"
#include "render/PlacedImage.h"

namespace pagehost {

namespace {

struct SurfaceDeleter {
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
struct ContextDeleter {
    void operator()(cairo_t* cr) const { cairo_destroy(cr); }
};

// Cairo's write callback. Any exception from growing the string is turned into a write error, so
// none passes back through cairo's C code.
cairo_status_t AppendBytes(void* closure, const unsigned char* data, unsigned int length) {
    try {
        static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    } catch (...) {
        return CAIRO_STATUS_WRITE_ERROR;
    }
    return CAIRO_STATUS_SUCCESS;
}

void Check(cairo_status_t status, const char* what) {
    if (status != CAIRO_STATUS_SUCCESS) {
        throw std::runtime_error(std::string("PDF export: ") + what + ": " +
                                 cairo_status_to_string(status));
    }
}

}  // namespace

bool IsPdfFormat(std::string_view format) {
    return format == kPdfPrintFormat || format == kPdfInteractiveFormat;
}

std::string RenderPdf(const OpenDocument& document, const PdfExportSettings& settings,
                      bool interactive) {
    const int pages = PageCount(document);
    if (pages == 0)
        throw std::runtime_error("PDF export: the document has no pages");
    // A value below 1 is refused. A value above kMaxPdfFallbackResolution is capped to it.
    const int32 fallback = settings.Get(PdfSetting::FallbackResolution);
    if (fallback < 1) {
        throw std::runtime_error(
            "PDF export: the fallback resolution must be at least 1 dpi, not " +
            std::to_string(fallback));
    }
    const double fallbackDpi =
        fallback > kMaxPdfFallbackResolution ? kMaxPdfFallbackResolution : fallback;

    PageSize first;
    // The surface needs a size when it is made. The first page's size is used here, and every page
    // sets its own size before it is drawn.
    PageSizeOf(document, 0, first);
    std::string bytes;
    std::unique_ptr<cairo_surface_t, SurfaceDeleter> surface(
        cairo_pdf_surface_create_for_stream(AppendBytes, &bytes, first.width, first.height));
    Check(cairo_surface_status(surface.get()), "cannot make the PDF surface");
    // A compatibility level of 14 or below selects PDF 1.4; any higher level selects 1.5.
    cairo_pdf_surface_restrict_to_version(
        surface.get(), settings.Get(PdfSetting::CompatibilityLevel) <= 14 ? CAIRO_PDF_VERSION_1_4
                                                                          : CAIRO_PDF_VERSION_1_5);
    cairo_surface_set_fallback_resolution(surface.get(), fallbackDpi, fallbackDpi);
    // The PDF's title is the document file's name without its extension.
    const std::string title = document.File().stem().string();
    cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_TITLE, title.c_str());
    cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_CREATOR, "pagehost");

    std::unique_ptr<cairo_t, ContextDeleter> cr(cairo_create(surface.get()));
    ImageCache cache;
    for (int i = 0; i < pages; ++i) {
        PageProgress::Report("exporting the PDF", i, pages);
        PageSize size;
        PageSizeOf(document, i, size);
        // Set before anything is drawn, since it sizes the page now being started.
        cairo_pdf_surface_set_size(surface.get(), size.width, size.height);
        // Scale 1.0, since page coordinates are points, the PDF surface's own unit.
        DrawPage(cr.get(), document, i, 1.0, &cache);
        if (interactive) {
            const std::string name = "Page " + std::to_string(i + 1);
            // Each outline entry is named and linked by the page's number counted from 1.
            const std::string link = "page=" + std::to_string(i + 1);
            cairo_pdf_surface_add_outline(surface.get(), CAIRO_PDF_OUTLINE_ROOT, name.c_str(),
                                          link.c_str(), CAIRO_PDF_OUTLINE_FLAG_OPEN);
        }
        cairo_show_page(cr.get());
        // The status is checked after every page, so a failure stops the export at that page.
        Check(cairo_status(cr.get()), "cannot draw a page");
    }
    // The context is destroyed before the surface is finished, so the final bytes are written into
    // `bytes` with no context still drawing.
    cr.reset();
    cairo_surface_finish(surface.get());
    Check(cairo_surface_status(surface.get()), "cannot finish the PDF");
    return bytes;
}

void ExportPdf(const OpenDocument& document, const PdfExportSettings& settings,
               std::string_view format, const std::filesystem::path& target) {
    ScopedHostWork timing(HostWork::PdfWriting);
    if (!IsPdfFormat(format))
        throw std::runtime_error("PDF export: unknown format \"" + std::string(format) + "\"");
    if (target.empty())
        throw std::runtime_error("PDF export: no file to write");
    // The whole file is rendered before any folder is made or any file written, so a failed render
    // leaves the disk as it was.
    const std::string bytes = RenderPdf(document, settings, format == kPdfInteractiveFormat);
    std::error_code ec;
    // The error_code form lets a failure be reported below as a system_error that names the
    // folder.
    std::filesystem::create_directories(target.parent_path(), ec);
    if (ec) {
        throw std::system_error(
            ec, "PDF export: cannot make the folder " + target.parent_path().string());
    }
    WriteFileAtomically(target, bytes);
}

}  // namespace pagehost
