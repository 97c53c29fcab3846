// SDKLayoutHelper over the host's documents. The SDK links its sample
// helpers into each plug-in; here the helper lives in the host library,
// because it needs the document service, which the SDK's headers do not
// show.
//
// Open documents are built once from their model, so page items cannot be
// added to them: the frame makers report that and make nothing.
#include "SDKLayoutHelper.h"

#include <memory>
#include <string>
#include <utility>

#include "CmdUtils.h"
#include "HostIDs.h"
#include "ICommand.h"
#include "InterfacePtr.h"
#include "UIDList.h"
#include "edit/EditCommand.h"
#include "core/Diagnostics.h"
#include "core/Host.h"
#include "format/DocumentError.h"
#include "document/DocumentService.h"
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

namespace {

// Makes a frame on a content layer through a command, so that it runs in a
// transaction, joins an open command sequence and shows in the command log.
// The new frame's UID, and its story's for a text frame.
std::pair<UID, UID> MakeFrame(const UIDRef& layerRef, const PMRect& bounds, int32 columns,
                              pagehost::NewFrame kind) {
    using namespace pagehost;
    OpenDocument* open = nullptr;
    const DocNode* layer = NodeOf(layerRef, &open);
    if (!layer || !open || layer->kind != NodeKind::ContentLayer)
        return {kInvalidUID, kInvalidUID};
    const int spread = layer->spread;
    const bool master = layer->master;
    const int docLayer = layer->layer;
    const Rect box{bounds.Left(), bounds.Top(), bounds.Right(), bounds.Bottom()};
    auto made = std::make_shared<EditResult>();
    const ClassID cls =
        kind == NewFrame::Text ? kCreateTextFrameCmdBoss : kCreateRectangleFrameCmdBoss;
    InterfacePtr<ICommand> command(MakeEditCommand(
        cls, UIDList(layerRef),
        [=](OpenDocument& doc) {
            return ApplyEdit(
                doc,
                [&](Document& model) {
                    return CreateFrame(model, spread, master, docLayer, box, kind, columns);
                },
                made.get());
        },
        "bounds " + std::to_string(box.left) + " " + std::to_string(box.top) + " " +
            std::to_string(box.right) + " " + std::to_string(box.bottom) + " columns " +
            std::to_string(columns)));
    if (!command || CmdUtils::ProcessCommand(command) != kSuccess || !made->ok)
        return {kInvalidUID, kInvalidUID};
    const UID frame = open->UIDOfKey("I" + std::to_string(made->newItem));
    UID story = kInvalidUID;
    if (made->newStory >= 0 && static_cast<size_t>(made->newStory) < open->Nodes().stories.size()) {
        story = open->Nodes().stories[static_cast<size_t>(made->newStory)];
    }
    return {frame, story};
}

}  // namespace

UIDRef SDKLayoutHelper::CreateRectangleFrame(const UIDRef& layerRef, const PMRect& bounds) {
    const UID frame = MakeFrame(layerRef, bounds, 1, pagehost::NewFrame::Rectangle).first;
    return frame == kInvalidUID ? UIDRef::gNull : UIDRef(layerRef.GetDataBase(), frame);
}

UIDRef SDKLayoutHelper::CreateTextFrame(const UIDRef& layerRef, const PMRect& bounds, int32 columns,
                                        bool16, UIDRef* storyRef, bool16) {
    if (storyRef)
        *storyRef = UIDRef::gNull;
    const auto [frame, story] = MakeFrame(layerRef, bounds, columns, pagehost::NewFrame::Text);
    if (frame == kInvalidUID)
        return UIDRef::gNull;
    if (storyRef)
        *storyRef = UIDRef(layerRef.GetDataBase(), story);
    return UIDRef(layerRef.GetDataBase(), frame);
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
