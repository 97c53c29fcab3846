// OpenDocument: a document open in the host: its plain model, the database
// of bosses built from it, its file, and its XMP packet as an exempi object
// (made when first asked for). Saving writes the model, with the packet as
// the metadata interface left it, atomically over the target.
#pragma once

#include <exempi/xmp.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "core/DataBase.h"
#include "format/DocumentModel.h"
#include "document/DocumentNodes.h"

namespace pagehost {

class OpenDocument {
public:
    // Reads and checks the file, then builds the bosses. Throws DocumentError.
    static std::unique_ptr<OpenDocument> Open(const std::filesystem::path& file);
    // Builds the bosses of a model made in memory (tests, builders).
    static std::unique_ptr<OpenDocument> FromModel(Document model, std::filesystem::path file);
    ~OpenDocument();
    OpenDocument(const OpenDocument&) = delete;
    OpenDocument& operator=(const OpenDocument&) = delete;

    // The open document whose database this is; null for other databases.
    static OpenDocument* FromDataBase(const IDataBase* db);
    // The node behind a document boss's interface; null for other bosses.
    static const DocNode* NodeOf(const IPMUnknown* face);

    DataBase& DB() { return *fDataBase; }
    const Document& Model() const { return fModel; }
    const DocumentNodes& Nodes() const { return fNodes; }
    UIDRef DocumentRef() { return UIDRef(fDataBase.get(), fNodes.documentUID); }
    const std::filesystem::path& File() const { return fFile; }
    void SetFile(std::filesystem::path file) { fFile = std::move(file); }

    // The document's XMP as an exempi object, parsed from the stored packet
    // on first use (an empty packet gives an empty object). Owned here.
    XmpPtr Xmp();
    // Records that the metadata interface changed the packet.
    void MarkXmpChanged() { ++fXmpRevision; }
    bool XmpChanged() const { return fXmpRevision != 0; }
    // Counts the changes to the packet since the document was opened: a
    // save tells from it whether a responder changed the metadata, without
    // serialising the packet to compare.
    std::uint64_t XmpRevision() const { return fXmpRevision; }
    // The packet as it stands: the stored text while nothing changed it,
    // else exempi's serialisation of the object, made once after each
    // change. Valid until the next change.
    const std::string& XmpPacket();

    // Writes the document to `target` atomically. Throws DocumentError.
    void WriteTo(const std::filesystem::path& target);

private:
    OpenDocument(Document model, std::filesystem::path file);
    void Build();
    UID AddNode(ClassID cls, DocNode node);
    void AddSpread(int index, bool master);
    void AddItem(const PageItem& item, UID parent, int spread, bool master, int layer);

    Document fModel;
    std::filesystem::path fFile;
    std::unique_ptr<DataBase> fDataBase;
    DocumentNodes fNodes;
    XmpPtr fXmp = nullptr;
    std::uint64_t fXmpRevision = 0;
    // The revision that fModel.xmp shows.
    std::uint64_t fPacketRevision = 0;
};

}  // namespace pagehost
