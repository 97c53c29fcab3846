// The application's documents: open, save (save, save as, save a copy) and
// close, with the document signals a real host delivers around each:
//   open:        after-open (0xE0F)
//   save:        before-save (0xE11), write, after-save (0xE10)
//   save as:     0xE13, write to the new file (which the document takes), 0xE12
//   save a copy: 0xE16, write the copy, 0xE14 (the document keeps its file)
//   close:       before-close (0xE19), after-close (0xE1A)
// When an after-save responder changed the document's metadata, the same
// file is written once more, so the saved file holds what the responder
// stored. Every write is atomic. When that second write fails, a save as or
// a save a copy leaves its file as it was before the save (gone, or its old
// contents, core/KeptFile.h) and the document keeps its own file; a plain
// save leaves the first write, the document as it stands, whole.
#pragma once

#include <filesystem>
#include <memory>
#include <vector>

#include "document/OpenDocument.h"

namespace pagehost {

class Host;

enum class SaveMode { Save, SaveAs, SaveACopy };

class DocumentService {
public:
    // The service of the running host (made on first use, gone with the host).
    static DocumentService& Of(Host& host);
    explicit DocumentService(Host& host) : fHost(host) {}

    // Opens a document and makes it the front one. `signals`: deliver the
    // after-open signal (the inspection commands open quietly). Throws
    // DocumentError.
    OpenDocument& Open(const std::filesystem::path& file, bool signals = true);
    // Adopts a document built in memory.
    OpenDocument& Adopt(std::unique_ptr<OpenDocument> document, bool signals = true);
    // Throws DocumentError (or std::system_error) when a write fails; the
    // file on disk is then whole (see above).
    void Save(OpenDocument& document, SaveMode mode = SaveMode::Save,
              const std::filesystem::path& target = {});
    void Close(OpenDocument& document, bool signals = true);
    void CloseAll();

    // The front document (the one opened last that is still open), or null.
    OpenDocument* Front() const { return fDocuments.empty() ? nullptr : fDocuments.back().get(); }
    const std::vector<std::unique_ptr<OpenDocument>>& Documents() const { return fDocuments; }

private:
    void Signal(ServiceID service, OpenDocument& document);

    Host& fHost;
    std::vector<std::unique_ptr<OpenDocument>> fDocuments;
};

}  // namespace pagehost
