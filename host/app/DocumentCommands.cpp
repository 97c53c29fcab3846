// `pagehost save DOC [--as NEW | --copy NEW]` and `pagehost xmp DOC`.
// After a save during which a plug-in wrote a description into the
// document's metadata, one line tells what the saved file now holds.
#include <cstdio>
#include <memory>

#include "app/AppCommand.h"
#include "app/Failures.h"
#include "app/StoredDescription.h"
#include "core/Host.h"
#include "document/DocumentService.h"

namespace pagehost::app {
namespace {

std::string Counted(long long count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

const char* PdfWords(StoredPdf pdf) {
    switch (pdf) {
        case StoredPdf::Present:
            return ", with a PDF";
        case StoredPdf::Empty:
            return ", with an empty PDF";
        case StoredPdf::None:
            break;
    }
    return ", no PDF";
}

// "FILE: description stored: 5120 bytes in 1 piece; 2 pages, 3 images,
// 1 text frame, with a PDF" (or "with an empty PDF" when its export failed,
// or "no PDF").
std::string StoredLine(const std::string& file, OpenDocument& doc) {
    // Read piece by piece where the document holds them: the description is
    // tens of megabytes, and joining it would be a copy for nothing.
    const std::optional<StoredSummary> stored = SummariseStoredDescription(StoredPiecesOf(doc));
    if (!stored)
        return {};
    std::string line = file + ": description stored: " +
                       Counted(static_cast<long long>(stored->bytes), "byte", "bytes") + " in " +
                       Counted(stored->pieces, "piece", "pieces");
    if (const std::optional<DescriptionSummary>& summary = stored->summary) {
        line += "; " + Counted(summary->pages, "page", "pages") + ", " +
                Counted(summary->images, "image", "images") + ", " +
                Counted(summary->textFrames, "text frame", "text frames") +
                PdfWords(PdfOf(*summary));
    } else {
        line += "; " + stored->fault;
    }
    return line;
}

CommandRun SetupSave(CLI::App& sub) {
    struct Args {
        std::string doc, as, copy;
    };
    auto args = std::make_shared<Args>();
    sub.add_option("DOC", args->doc, "Document to open and save")->required();
    auto* as = sub.add_option("--as", args->as, "Save as this new file (the document moves there)");
    sub.add_option("--copy", args->copy, "Save a copy to this file")->excludes(as);
    return [args](Host& host) {
        auto& documents = DocumentService::Of(host);
        OpenDocument& doc =
            NamingFile(args->doc, [&]() -> OpenDocument& { return documents.Open(args->doc); });
        const std::string target = !args->as.empty()     ? args->as
                                   : !args->copy.empty() ? args->copy
                                                         : args->doc;
        NamingFile(target, [&] {
            if (!args->as.empty()) {
                documents.Save(doc, SaveMode::SaveAs, args->as);
            } else if (!args->copy.empty()) {
                documents.Save(doc, SaveMode::SaveACopy, args->copy);
            } else {
                documents.Save(doc);
            }
        });
        // The metadata changes only when someone wrote to it during the save:
        // a description seen then is the one just stored.
        const std::string line = doc.XmpChanged() ? StoredLine(target, doc) : std::string();
        documents.Close(doc);
        if (!line.empty())
            std::printf("%s\n", line.c_str());
        return kExitOK;
    };
}

CommandRun SetupXmp(CLI::App& sub) {
    auto doc = std::make_shared<std::string>();
    sub.add_option("DOC", *doc, "Document whose XMP packet to print")->required();
    return [doc](Host& host) {
        auto& documents = DocumentService::Of(host);
        OpenDocument& open =
            NamingFile(*doc, [&]() -> OpenDocument& { return documents.Open(*doc, false); });
        const std::string packet = open.XmpPacket();
        std::fwrite(packet.data(), 1, packet.size(), stdout);
        documents.Close(open, false);
        return kExitOK;
    };
}

const AppCommand gSave("save",
                       "Open a document, save it (delivering the save signals) and close it",
                       SetupSave);
const AppCommand gXmp("xmp", "Print a document's XMP packet as stored", SetupXmp);

}  // namespace
}  // namespace pagehost::app
