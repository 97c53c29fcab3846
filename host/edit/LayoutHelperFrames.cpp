// The layout helper's frame makers (the rest of SDKLayoutHelper is in
// document/LayoutHelper.cpp). A frame is made by a command, like every
// other edit, so that it runs in a transaction, joins an open command
// sequence and shows in the command log.
#include <memory>
#include <string>
#include <utility>

#include "CmdUtils.h"
#include "HostIDs.h"
#include "ICommand.h"
#include "InterfacePtr.h"
#include "SDKLayoutHelper.h"
#include "UIDList.h"
#include "edit/EditCommand.h"

namespace pagehost {
namespace {

// The new frame's UID, and its story's for a text frame.
std::pair<UID, UID> MakeFrame(const UIDRef& layerRef, const PMRect& bounds, int32 columns,
                              NewFrame kind) {
    // The layer reference supplies the document, the spread, the master flag and the layer.
    // Anything but a content layer answers two invalid UIDs before any command is made.
    OpenDocument* open = DocumentOf(UIDList(layerRef));
    const DocNode* layer = open ? NodeAt(*open, layerRef.GetUID()) : nullptr;
    if (!layer || layer->kind != NodeKind::ContentLayer)
        return {kInvalidUID, kInvalidUID};
    // These are copied into locals so that the command's lambda, which captures by value, holds
    // the values and not the node pointer.
    const int spread = layer->spread;
    const bool master = layer->master;
    const int docLayer = layer->layer;
    const Rect box{bounds.Left(), bounds.Top(), bounds.Right(), bounds.Bottom()};
    // Shared between this function and the command's lambda, so the result that ApplyEdit writes
    // while ProcessCommand runs can be read here afterwards.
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
    // Fails if the command could not be made, if processing did not succeed, or if the edit itself
    // reported failure.
    if (!command || CmdUtils::ProcessCommand(command) != kSuccess || !made->ok)
        return {kInvalidUID, kInvalidUID};
    // The new frame is found by its key, "I" followed by the item number; for example, item 7
    // gives "I7".
    const UID frame = open->UIDOfKey("I" + std::to_string(made->newItem));
    UID story = kInvalidUID;
    // The story stays invalid for a rectangle frame, or when the story index is negative or past
    // the end of the story table.
    if (made->newStory >= 0 && static_cast<size_t>(made->newStory) < open->Nodes().stories.size()) {
        story = open->Nodes().stories[static_cast<size_t>(made->newStory)];
    }
    return {frame, story};
}

}  // namespace
}  // namespace pagehost

UIDRef SDKLayoutHelper::CreateRectangleFrame(const UIDRef& layerRef, const PMRect& bounds) {
    // A rectangle frame is always made with one column.
    const UID frame = pagehost::MakeFrame(layerRef, bounds, 1, pagehost::NewFrame::Rectangle).first;
    return frame == kInvalidUID ? UIDRef::gNull : UIDRef(layerRef.GetDataBase(), frame);
}

UIDRef SDKLayoutHelper::CreateTextFrame(const UIDRef& layerRef, const PMRect& bounds, int32 columns,
                                        bool16, UIDRef* storyRef, bool16) {
    // The story reference is cleared first, so every failure path leaves it as gNull.
    if (storyRef)
        *storyRef = UIDRef::gNull;
    const auto [frame, story] =
        pagehost::MakeFrame(layerRef, bounds, columns, pagehost::NewFrame::Text);
    if (frame == kInvalidUID)
        return UIDRef::gNull;
    // Gets the story UID as MakeFrame found it, which is kInvalidUID when no story index matched.
    if (storyRef)
        *storyRef = UIDRef(layerRef.GetDataBase(), story);
    return UIDRef(layerRef.GetDataBase(), frame);
}
