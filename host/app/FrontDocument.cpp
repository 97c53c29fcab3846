/*
 * Opens the document at a non-empty path when constructed and closes it on destruction, but only
 * if the document service still lists it, so an action may close it first.
 */
#include "app/FrontDocument.h"

#include <algorithm>

#include "app/Failures.h"
#include "core/Host.h"
#include "document/DocumentService.h"

namespace pagehost::app {

FrontDocument::FrontDocument(Host& host, const std::string& path) : fHost(host) {
    if (!path.empty())
        fDocument = NamingFile(path, [&] { return &DocumentService::Of(host).Open(path); });
}

FrontDocument::~FrontDocument() {
    if (!fDocument)
        return;
    auto& documents = DocumentService::Of(fHost);
    const auto& open = documents.Documents();
    // The action may have closed the document already, so only a pointer still in the open list is
    // closed, and never twice.
    if (std::any_of(open.begin(), open.end(),
                    [this](const auto& d) { return d.get() == fDocument; })) {
        documents.Close(*fDocument);
    }
}

}  // namespace pagehost::app
