// Writes the document model in the format "pagehost-document/1", the form
// that DocumentReader reads back into an equal model. Fields that hold
// their default value are left out.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "core/HeldFile.h"
#include "format/DocumentError.h"
#include "format/DocumentModel.h"
#include "format/PacketText.h"

namespace pagehost {

// The document as file text. Throws DocumentError, naming the path, for a
// model the format cannot hold (text with a lone surrogate).
std::string FormatDocument(const Document& document);
// The same with the packet given apart: `packet` stands for document.xmp.
std::string FormatDocument(const Document& document, const PacketText& packet);

// Whether WriteDocumentFile reads its text back before writing it.
enum class ReadBack {
    Yes,  // a model of unknown origin: refused when the reader would refuse it
    No,   // a model checked when it was read or built (an open document)
};

// Saves the document to `file` (with `packet`, when given, for its
// document.xmp): the text is checked by reading it back
// (unless told not to; then only the reader's limits on the file's size and
// on the packet are checked), then written beside the file and renamed over it, so
// that a failed save leaves the old file whole. Throws DocumentError, or
// std::system_error when the file system refuses.
//
// `packetCheckedFor`: with ReadBack::No, the least size of a document in
// which this very packet (byte for byte) is read again, as the reader found
// when it read it (ReadDocumentFile's `packetNeeds`); 0 when there is none.
void WriteDocumentFile(const Document& document, const std::filesystem::path& file,
                       ReadBack check = ReadBack::Yes, const PacketText* packet = nullptr,
                       std::uintmax_t packetCheckedFor = 0);

// Saves a document by copying the file it was read from, held open since:
// for a model unchanged since that reading, from a file whose bytes are the
// writer's own for it (DocumentReader.h ReadDocumentFile), the bytes this
// writer would write. Answers false, having written nothing, when the held
// file is not as it was at the reading (written to, or replaced by another
// save): the caller then formats the model. Throws std::system_error when
// the file system refuses.
bool CopyDocumentFile(const HeldFile& source, const std::filesystem::path& file);

}  // namespace pagehost
