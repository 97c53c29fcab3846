// `pagehost describe DOC [--xml FILE] [--previews DIR] [--pdf FILE]`: reads
// back the description that the plug-in stored in a saved document's XMP and
// prints a summary; the options write its parts out. A document without a
// description is a failure (exit status 1).
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "app/AppCommand.h"
#include "app/Failures.h"
#include "app/StoredDescription.h"
#include "core/Host.h"
#include "core/HostError.h"
#include "core/AtomicFile.h"
#include "document/DocumentService.h"

namespace pagehost::app {
namespace {

namespace fs = std::filesystem;

struct DescribeArgs {
    std::string doc, xml, previews, pdf;
};

// Faults of the stored description name the document; faults of writing
// name the file written.
void WritePreviews(const std::string& doc, const DescriptionSummary& summary, const fs::path& dir) {
    std::error_code error;
    fs::create_directories(dir, error);
    if (error)
        throw HostError("cannot make the folder " + dir.string() + ": " + error.message());
    for (const PagePreview& preview : summary.previews) {
        const auto jpeg = DecodeBase64(preview.base64);
        if (!jpeg)
            throw HostError(doc + ": the preview of page " + std::to_string(preview.page) +
                            " is not Base64");
        WriteFileAtomically(dir / ("page-" + std::to_string(preview.page) + ".jpg"), *jpeg);
    }
}

void WritePdf(const std::string& doc, const DescriptionSummary& summary, const fs::path& file) {
    const StoredPdf stored = PdfOf(summary);
    if (stored == StoredPdf::None)
        throw HostError(
            doc +
            ": the description holds no PDF (a save stores one when the PDF option is on: "
            "pagehost dialog --set generate-pdf=on --ok)");
    if (stored == StoredPdf::Empty)
        throw HostError(doc + ": the description's PDF is empty (its rendition failed)");
    const auto pdf = DecodeBase64(summary.pdfBase64);
    if (!pdf)
        throw HostError(doc + ": the description's PDF is not Base64");
    WriteFileAtomically(file, *pdf);
}

// "empty" for a PDF that was asked for but whose export failed.
const char* PdfAnswer(StoredPdf pdf) {
    switch (pdf) {
        case StoredPdf::Present:
            return "yes";
        case StoredPdf::Empty:
            return "empty";
        case StoredPdf::None:
            break;
    }
    return "no";
}

int Describe(Host& host, const DescribeArgs& args) {
    auto& documents = DocumentService::Of(host);
    OpenDocument& open =
        NamingFile(args.doc, [&]() -> OpenDocument& { return documents.Open(args.doc, false); });
    std::optional<StoredDescription> stored = ReadStoredDescription(StoredPiecesOf(open));
    documents.Close(open, false);
    if (!stored)
        return Fail(args.doc +
                    ": holds no description (a save with a Pagelume plug-in loaded stores one)");

    // The text goes out before it is parsed, so that a damaged description
    // can still be looked at.
    if (!args.xml.empty())
        WriteFileAtomically(args.xml, stored->text);
    const bool payloads = !args.previews.empty() || !args.pdf.empty();
    const DescriptionSummary summary =
        NamingFile(args.doc, [&] { return SummariseDescription(stored->text, payloads); });
    if (!args.previews.empty())
        WritePreviews(args.doc, summary, args.previews);
    if (!args.pdf.empty())
        WritePdf(args.doc, summary, args.pdf);

    std::printf("bytes: %zu\n", stored->text.size());
    std::printf("declared bytes: %lld\n", summary.declaredBytes);
    std::printf("pieces: %d\n", stored->pieces);
    std::printf("pages: %ld\n", summary.pages);
    std::printf("images: %ld\n", summary.images);
    std::printf("text frames: %ld\n", summary.textFrames);
    std::printf("pdf: %s\n", PdfAnswer(PdfOf(summary)));
    return kExitOK;
}

CommandRun SetupDescribe(CLI::App& sub) {
    auto args = std::make_shared<DescribeArgs>();
    sub.add_option("DOC", args->doc, "Saved document whose stored description to read")->required();
    sub.add_option("--xml", args->xml, "Write the description's text to this file, byte for byte");
    sub.add_option("--previews", args->previews,
                   "Write each page's JPEG preview into this folder as page-N.jpg");
    sub.add_option("--pdf", args->pdf, "Write the description's PDF to this file");
    return [args](Host& host) { return Describe(host, *args); };
}

const AppCommand gDescribe("describe",
                           "Summarise the description stored in a saved document; extract its "
                           "text, previews and PDF",
                           SetupDescribe);

}  // namespace
}  // namespace pagehost::app
