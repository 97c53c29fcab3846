// `pagehost save DOC [--as NEW | --copy NEW]` and `pagehost xmp DOC`.
#include <cstdio>
#include <memory>

#include "app/AppCommand.h"
#include "core/Host.h"
#include "document/DocumentService.h"

namespace pagehost::app {
namespace {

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
        OpenDocument& doc = documents.Open(args->doc);
        if (!args->as.empty()) {
            documents.Save(doc, SaveMode::SaveAs, args->as);
        } else if (!args->copy.empty()) {
            documents.Save(doc, SaveMode::SaveACopy, args->copy);
        } else {
            documents.Save(doc);
        }
        documents.Close(doc);
        return kExitOK;
    };
}

CommandRun SetupXmp(CLI::App& sub) {
    auto doc = std::make_shared<std::string>();
    sub.add_option("DOC", *doc, "Document whose XMP packet to print")->required();
    return [doc](Host& host) {
        auto& documents = DocumentService::Of(host);
        OpenDocument& open = documents.Open(*doc, false);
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
