// Reads documents of the format "pagehost-document/1" (host/README.md).
// The whole file is checked before the model is handed out; the first fault
// found is thrown as a DocumentError naming its JSON path. Nothing is kept
// between calls; safe to call from several threads at once.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>

#include "core/HeldFile.h"
#include "format/DocumentError.h"
#include "format/DocumentModel.h"
#include "format/XmpParse.h"

namespace pagehost {

constexpr const char* kDocumentFormat = "pagehost-document/1";

// Reads a document from JSON text. Relative link paths are taken from
// `baseDirectory`; when it is empty they are an error. Throws DocumentError.
// `writersOwn`, when given, tells whether the text is byte for byte what
// FormatDocument writes for the model read.
Document ParseDocument(std::string_view text, const std::filesystem::path& baseDirectory = {},
                       bool* writersOwn = nullptr);

// The file a document was read from, as an open document keeps it.
struct DocumentSource {
    // Held open, with its size and times noted before it was read.
    HeldFile file;
    // Its bytes are what FormatDocument writes for the model read, and
    // nothing wrote to it while it was read.
    bool writersOwn = false;
    // The toolkit's parse of its packet, long texts left as markers
    // (format/XmpParse.h); no object when it has none.
    ParsedPacket xmp;
};

// Reads a document file; relative link paths are taken from its folder.
// Throws DocumentError, also when the file cannot be read. A packet is read
// only when this host can save it and read it again: as it stands, and as
// the XMP toolkit writes it once its metadata changes (format/XmpSavedCost),
// within the budget of the document as the writer writes it. `packetNeeds`,
// when given, gets the least size of a document, as the writer writes it, in
// which this very packet is read again (WriteDocumentFile's
// `packetCheckedFor`); 0 when the document has no packet. `source`, when
// given, gets the file read.
Document ReadDocumentFile(const std::filesystem::path& file, std::uintmax_t* packetNeeds = nullptr,
                          DocumentSource* source = nullptr);

}  // namespace pagehost
