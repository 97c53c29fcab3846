/*
 * Connects the host's command machinery to the document model. A command finds its open document
 * through the database of its item list. ApplyEdit runs one model edit and rebinds the document
 * only when the edit succeeds. HostEditCmd holds an edit function that is set once before the
 * command runs, and Do fails when there is no live document or no edit.
 */
#include "edit/EditCommand.h"

#include <new>
#include <utility>

#include "CmdUtils.h"
#include "InterfaceFactory.h"
#include "InterfacePtr.h"
#include "core/CommandLog.h"
#include "core/FaultSwitches.h"
#include "core/HostImplementationIDs.h"

namespace pagehost {

OpenDocument* DocumentOf(const UIDList& items) {
    // The database is checked for liveness first, so the list of a closed document yields null
    // instead of a lookup.
    return DataBase::IsAlive(items.GetDataBase()) ? OpenDocument::FromDataBase(items.GetDataBase())
                                                  : nullptr;
}

const DocNode* NodeAt(OpenDocument& doc, UID uid) {
    return doc.DB().GetClass(uid) == kInvalidClass ? nullptr : doc.Nodes().Find(uid);
}

ItemId ItemIdOf(const DocNode* node) {
    if (!node || !node->item)
        return 0;
    // Column containers and columns are not page items themselves, but they answer with the id of
    // the item their node carries.
    const bool textFramePart =
        node->kind == NodeKind::ColumnContainer || node->kind == NodeKind::Column;
    return IsPageItem(node->kind) || textFramePart ? node->item->id : 0;
}

bool StoryLocked(int story) {
    return story >= 0 &&
           FaultSwitches::Instance().IsOn(faults::kStoryLockedPrefix + std::to_string(story));
}

ErrorCode ApplyEdit(OpenDocument& doc, const std::function<EditResult(Document&)>& edit,
                    EditResult* out) {
    EditResult result = edit(doc.EditModel());
    // A failed edit leaves the model as it was, so only a success rebinds the document and marks
    // it modified; the result is copied out either way, so a caller can read the error.
    if (result.ok) {
        doc.Rebind(result.stories, result.allStories, result.textOnly);
        doc.DB().SetModified(true);
    }
    if (out)
        *out = result;
    return result.ok ? kSuccess : kFailure;
}

void HostEditCmd::SetEdit(Edit edit, std::string what) {
    fEdit = std::move(edit);
    NoteCommandData(this, std::move(what));
}

ErrorCode HostEditCmd::Do() {
    OpenDocument* doc = DocumentOf(*GetItemList());
    if (!doc || !fEdit)
        return kFailure;
    return fEdit(*doc);
}

ICommand* MakeEditCommand(ClassID cls, const UIDList& items, HostEditCmd::Edit edit,
                          std::string what) {
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(cls));
    if (!command)
        return nullptr;
    // The cast holds only for classes whose command is a HostEditCmd; forget passes the command's
    // reference to the caller.
    static_cast<HostEditCmd*>(command.get())->SetEdit(std::move(edit), std::move(what));
    command->SetItemList(items);
    return command.forget();
}

}  // namespace pagehost

using pagehost::HostEditCmd;
CREATE_PMINTERFACE(HostEditCmd, kHostEditCmdImpl)
