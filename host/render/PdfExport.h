// The host's PDF export: every page of the document's page list becomes one
// PDF page of the page's size in points, drawn by the same code as the page
// snapshots (PageDrawing). "Adobe PDF (Interactive)" adds one bookmark per
// page; "Adobe PDF (Print)" has none. Runs on the caller's thread; the
// document must not change meanwhile.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace pagehost {

class OpenDocument;
class PdfExportSettings;

inline constexpr std::string_view kPdfPrintFormat = "Adobe PDF (Print)";
inline constexpr std::string_view kPdfInteractiveFormat = "Adobe PDF (Interactive)";

// Highest fallback resolution used; higher settings are taken down to it.
constexpr int kMaxPdfFallbackResolution = 2400;

// Whether `format` names one of the two formats above.
bool IsPdfFormat(std::string_view format);

// The PDF of `document` as bytes. Throws std::runtime_error naming the fault
// when the document has no page, the fallback resolution is below 1 dpi, or
// cairo fails.
std::string RenderPdf(const OpenDocument& document, const PdfExportSettings& settings,
                      bool interactive);

// RenderPdf, then writes the bytes to `target`, replacing it whole (its
// folder is made when missing). Throws std::runtime_error or
// std::system_error; a failure leaves an existing target as it was.
void ExportPdf(const OpenDocument& document, const PdfExportSettings& settings,
               std::string_view format, const std::filesystem::path& target);

}  // namespace pagehost
