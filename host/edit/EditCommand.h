// What the host's editing commands share: finding the open document of an
// item list, the lock states of stories, running one model edit and
// rebinding the document after it.
#pragma once

#include <functional>
#include <string>

#include "CPMUnknown.h"
#include "ICommand.h"
#include "document/OpenDocument.h"
#include "edit/DocumentEdits.h"

namespace pagehost {

// The open document the list's database belongs to; null for none (a
// closed document, the workspace, no database).
OpenDocument* DocumentOf(const UIDList& items);
// The node of a UID of the document; null for a UID that names nothing now.
const DocNode* NodeAt(OpenDocument& doc, UID uid);
// The page item id of a node that is a page item or a part of a text frame
// (column container, column); 0 for anything else.
ItemId ItemIdOf(const DocNode* node);
// Whether the story (an index) is locked (fault switch "story-locked:N").
bool StoryLocked(int story);

// Runs `edit` on the document's model and rebinds it when the edit
// changed something: kSuccess, or kFailure with the model as it was.
ErrorCode ApplyEdit(OpenDocument& doc, const std::function<EditResult(Document&)>& edit,
                    EditResult* result = nullptr);

// A command whose edit the host sets when it makes the command (the text
// commands of a story, the text utility's, the layout helper's): the edit
// runs on the document of the command's item list.
class HostEditCmd : public CCommand {
public:
    explicit HostEditCmd(IPMUnknown* boss) : CCommand(boss) {}

    using Edit = std::function<ErrorCode(OpenDocument&)>;
    // `what` goes to the command log, as the data of the command.
    void SetEdit(Edit edit, std::string what);
    ErrorCode Do() override;

private:
    Edit fEdit;
};

// Makes a command of `cls` (a class carrying HostEditCmd) with `edit` and
// `items`; null when the command cannot be made.
ICommand* MakeEditCommand(ClassID cls, const UIDList& items, HostEditCmd::Edit edit,
                          std::string what);

}  // namespace pagehost
