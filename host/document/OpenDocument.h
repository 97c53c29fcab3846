// OpenDocument: a document open in the host: its plain model, the database
// of bosses built from it and rebound after each edit, its file, and its
// metadata (document/DocumentMetadata.h). Saving writes the model, with the
// packet as the metadata interface left it, atomically over the target
// (document/DocumentWrite.cpp).
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>

#include "core/DataBase.h"
#include "document/DocumentMetadata.h"
#include "document/DocumentNodes.h"
#include "format/DocumentModel.h"
#include "format/DocumentReader.h"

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

    // The document's XMP packet, its exempi object and its changes
    // (document/DocumentMetadata.h).
    DocumentMetadata& Metadata() { return fMetadata; }

    // Writes the document to `target` atomically. Throws DocumentError. A
    // document unchanged since it was opened from a file whose bytes are the
    // writer's own for it is written by copying that file.
    void WriteTo(const std::filesystem::path& target);

    // Editing. An edit changes the model (EditModel) and then rebinds: the
    // bosses are walked from the model again, and every node whose stable
    // key is still there (item id, story key, spread, page and layer
    // position, column index) keeps its UID and its boss; a node whose key
    // has gone is deleted from the database (its UID names nothing, its
    // interfaces answer nothing); new keys get new bosses. The generation
    // counts rebinds, so caches over the model know when they are stale.
    //
    // REQUIRES: the edit kept every file rule (the edits in edit/ check
    // before they change anything), and nothing reads the bosses between
    // EditModel and Rebind.
    Document& EditModel() {
        fEdited = true;
        return fModel;
    }
    // `stories`: the stories whose text or thread the edit changed; their
    // threads are composed again, the others keep their composition when
    // their frames are the same. `allStories` drops every composition.
    // `textOnly`: the edit changed the text and inline frames of `stories`
    // and the text marks and thread positions of their frames, nothing else
    // (no item outside those inline frames, no story, spread or layer came
    // or went, no geometry changed); the rebind then walks those stories'
    // inline frames alone, not the whole model.
    void Rebind(const std::set<int>& stories, bool allStories = false, bool textOnly = false);
    // Puts back a model kept before a failed command sequence: nodes the
    // sequence deleted come back with their UIDs and bosses.
    void Restore(Document model);
    std::uint64_t Generation() const { return fGeneration; }
    // A new story key (stories have no id in the file; in memory each has a
    // key that stays with it while stories before it come and go).
    std::uint32_t NewStoryKey() { return fNextStoryKey++; }
    // The UID of a node by its key; kInvalidUID when the model has no such
    // node now.
    UID UIDOfKey(const std::string& key) const;
    // The story index of a story UID; -1 for anything else.
    int StoryIndexOf(UID uid) const;

private:
    // `parsed` and `packetNeeds` as DocumentMetadata takes them.
    OpenDocument(Document model, std::filesystem::path file, ParsedPacket parsed,
                 std::uintmax_t packetNeeds);
    // Builds the bosses of `model`.
    static std::unique_ptr<OpenDocument> Made(Document model, std::filesystem::path file,
                                              ParsedPacket parsed, std::uintmax_t packetNeeds);
    void Build();
    UID AddNode(ClassID cls, DocNode node, std::string key);
    void AddSpread(int index, bool master);
    void AddItem(const PageItem& item, UID parent, int spread, bool master, int layer);
    void AddInlines(int story);
    // The rebind of a text edit (document/TextRebind.cpp). Answers whether
    // the document's text frames stayed the same.
    bool RebindStoryText(const std::set<int>& stories);
    void AssignStoryKeys();

    Document fModel;
    // Keeps fModel.xmp.
    DocumentMetadata fMetadata;
    std::filesystem::path fFile;
    std::unique_ptr<DataBase> fDataBase;
    DocumentNodes fNodes;
    // Node keys of this generation and the last, with their UIDs.
    std::unordered_map<std::string, UID> fKeys;
    std::unordered_map<std::string, UID> fOldKeys;
    // Keys of deleted nodes with their UIDs, for Restore.
    std::unordered_map<std::string, UID> fDeadKeys;
    bool fRestoring = false;
    std::uint64_t fGeneration = 0;
    std::uint32_t fNextStoryKey = 1;
    // The file the document was opened from, held open; and whether the
    // model may have changed since (EditModel, Rebind, Restore), after which
    // that file's bytes no longer tell it.
    DocumentSource fSource;
    bool fEdited = false;
};

}  // namespace pagehost
