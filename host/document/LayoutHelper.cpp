// SDKLayoutHelper over the host's documents. The SDK links its sample
// helpers into each plug-in; here the helper lives in the host library,
// because it needs the document service, which the SDK's headers do not
// show. Its frame makers are edits, and live with them
// (edit/LayoutHelperFrames.cpp).
#include "SDKLayoutHelper.h"

#include <string>
#include <utility>

#include "core/Diagnostics.h"
#include "core/Host.h"
#include "document/DocumentService.h"
#include "format/DocumentError.h"
#include "format/Limits.h"

namespace {

using pagehost::DocNode;
using pagehost::NodeKind;
using pagehost::OpenDocument;

const DocNode* NodeOf(const UIDRef& ref, OpenDocument** document = nullptr) {
    OpenDocument* open = OpenDocument::FromDataBase(ref.GetDataBase());
    if (document)
        *document = open;
    return open ? open->Nodes().Find(ref.GetUID()) : nullptr;
}

bool ValidPageSize(PMReal points) {
    return points >= pagehost::kMinPageSize && points <= pagehost::kMaxPageSize;
}

}  // namespace

UIDRef SDKLayoutHelper::CreateDocument(int32, PMReal width, PMReal height, int32 pageCount,
                                       int32 pagesPerSpread, bool16) {
    auto* host = pagehost::Host::Current();
    if (!host || !ValidPageSize(width) || !ValidPageSize(height) || pageCount < 1 ||
        pageCount > 9999 || pagesPerSpread < 1) {
        return UIDRef::gNull;
    }
    pagehost::Document model;
    model.layers.push_back({"Layer 1", true});
    for (int32 page = 0; page < pageCount; ++page) {
        if (page % pagesPerSpread == 0)
            model.spreads.emplace_back();
        pagehost::Page size;
        size.width = width;
        size.height = height;
        model.spreads.back().pages.push_back(size);
    }
    auto& documents = pagehost::DocumentService::Of(*host);
    const std::string name = "Untitled-" + std::to_string(documents.Documents().size() + 1);
    try {
        OpenDocument& open = documents.Adopt(
            OpenDocument::FromModel(std::move(model), host->Home() / name), /*signals=*/false);
        return open.DocumentRef();
    } catch (const pagehost::DocumentError& e) {
        pagehost::Diagnostics::Instance().Report(std::string("cannot make a document: ") +
                                                 e.what());
        return UIDRef::gNull;
    }
}

ErrorCode SDKLayoutHelper::OpenLayoutWindow(const UIDRef& documentRef) {
    // The stand-in host has no windows: an open document counts as shown.
    const DocNode* node = NodeOf(documentRef);
    return node && node->kind == NodeKind::Document ? kSuccess : kFailure;
}

UIDRef SDKLayoutHelper::GetActiveSpreadLayerRef(const UIDRef& spreadRef, bool16 wantGuideLayer) {
    const DocNode* spread = NodeOf(spreadRef);
    // A spread's children: its pages layer, then a content and a guide layer
    // per document layer. The first document layer is the active one.
    if (!spread || (spread->kind != NodeKind::Spread && spread->kind != NodeKind::MasterSpread) ||
        spread->children.size() < 3) {
        return UIDRef::gNull;
    }
    return UIDRef(spreadRef.GetDataBase(), spread->children[wantGuideLayer ? 2 : 1]);
}

UIDRef SDKLayoutHelper::GetTextModelRef(const UIDRef& frameRef) {
    OpenDocument* open = nullptr;
    const DocNode* frame = NodeOf(frameRef, &open);
    if (!frame || frame->kind != NodeKind::TextFrame || !frame->item || !open) {
        return UIDRef::gNull;
    }
    const int story = frame->item->text.story;
    if (story < 0 || static_cast<size_t>(story) >= open->Nodes().stories.size())
        return UIDRef::gNull;
    return UIDRef(frameRef.GetDataBase(), open->Nodes().stories[static_cast<size_t>(story)]);
}
