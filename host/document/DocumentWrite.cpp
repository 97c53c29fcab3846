// How an open document is written when it is saved: the file it was opened
// from copied, when nothing has changed since and that file is still as it
// was read, or the model formatted with the packet that its metadata hands
// out for the write (DocumentMetadata::ForWrite).
#include <filesystem>

#include "document/OpenDocument.h"
#include "format/DocumentWriter.h"

namespace pagehost {

void OpenDocument::WriteTo(const std::filesystem::path& target) {
    // Nothing changed since the opening, and the file read holds what the
    // writer would write: its bytes are the save, to any target. The change
    // time moves with any write to it (and with its renaming or removal, as
    // when another save replaces it, even while it is copied), which then
    // costs a formatted save, never a wrong one.
    if (fSource.writersOwn && !fEdited && !fMetadata.XmpChanged() && fSource.file.Unchanged() &&
        CopyDocumentFile(fSource.file, target))
        return;
    // The model was checked when it was read or built, and every edit since
    // kept the file rules (the edits check before they change anything, and
    // their tests read back what they save), so the written text is not
    // read back; the writer still holds it to the reader's limits on the
    // file's size and the packet's cost.
    const DocumentMetadata::PacketToWrite packet = fMetadata.ForWrite();
    WriteDocumentFile(fModel, target, ReadBack::No, packet.Text(), packet.CheckedFor());
}

}  // namespace pagehost
