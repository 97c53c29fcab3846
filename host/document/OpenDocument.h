// OpenDocument: a document open in the host: its plain model, the database
// of bosses built from it, its file, and its XMP packet as an exempi object
// (made when first asked for). Saving writes the model, with the packet as
// the metadata interface left it, atomically over the target.
#pragma once

#include <exempi/xmp.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>

#include "core/DataBase.h"
#include "format/DocumentModel.h"
#include "document/DeferredXmp.h"
#include "format/DocumentReader.h"
#include "document/DocumentNodes.h"
#include "document/SerialisedXmp.h"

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
    // on first use (an empty packet gives an empty object), every value in
    // it. Owned here.
    XmpPtr Xmp();
    // The same object, where long values of the stored packet may still be
    // markers (document/DeferredXmp.h): for asking whether a property is
    // there, and for deleting or setting a property at the top of a schema
    // (tell it with XmpPropertyReplaced). A value read from it goes through
    // XmpValues()->ValueOf.
    XmpPtr XmpWithMarkers();
    // What the markers stand for; null when no value was left out.
    std::shared_ptr<const DeferredXmp> XmpValues() const { return fDeferred; }
    // Records that the metadata interface deleted or set property `name` of
    // `schema`, and so changed the packet.
    void XmpPropertyReplaced(const std::string& schema, const std::string& name);
    // Sets `value` of property `name` at the top of `schema` as the metadata
    // interface does with no options, the object holding a marker in its
    // place (see DeferredXmp). False, with nothing changed, for a value not
    // worth holding or one the toolkit would not write as it stands; the
    // caller then sets it into XmpWithMarkers().
    bool HoldXmpValue(const std::string& schema, const std::string& name, const std::string& value);
    // Hands the value of property `name` at the top of `schema` to `take`;
    // false when there is none. A held value is read where it is held, never
    // looked up by name in the object.
    bool WithXmpTopValue(const std::string& schema, const std::string& name,
                         const std::function<void(std::string_view)>& take);
    // Records that the metadata interface changed the packet. The stored
    // text no longer tells the object and goes at once, unless values left
    // out are still read from it: it can be large.
    void MarkXmpChanged();
    bool XmpChanged() const { return fXmpRevision != 0; }
    // Counts the changes to the packet since the document was opened: a
    // save tells from it whether a responder changed the metadata, without
    // serialising the packet to compare.
    std::uint64_t XmpRevision() const { return fXmpRevision; }
    // The packet as it stands: the stored text while nothing changed it,
    // else exempi's serialisation of the object, made when asked for after
    // each change (a save writes it without keeping it). A stored text that
    // is exempi's serialisation of the object is not kept past the opening.
    // Valid until the next change.
    const std::string& XmpPacket();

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
    OpenDocument(Document model, std::filesystem::path file);
    // Builds the bosses of `model`, whose packet `parsed` is, when it holds
    // an object; else the checked packet of the model's text, if any.
    static std::unique_ptr<OpenDocument> Made(Document model, std::filesystem::path file,
                                              ParsedPacket parsed);
    void Build();
    // Makes `packet` the serialisation of the object, held values in place.
    void SerialiseXmp(std::optional<SerialisedXmp>& packet);
    UID AddNode(ClassID cls, DocNode node, std::string key);
    void AddSpread(int index, bool master);
    void AddItem(const PageItem& item, UID parent, int spread, bool master, int layer);
    void AddInlines(int story);
    // The rebind of a text edit (document/TextRebind.cpp). Answers whether
    // the document's text frames stayed the same.
    bool RebindStoryText(const std::set<int>& stories);
    void AssignStoryKeys();

    Document fModel;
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
    XmpPtr fXmp = nullptr;
    std::uint64_t fXmpRevision = 0;
    // The revision that fModel.xmp shows; none when the object alone
    // stands for the packet.
    static constexpr std::uint64_t kNoPacketRevision = ~std::uint64_t{0};
    std::uint64_t fPacketRevision = 0;
    // The size of the file whose reading checked the packet's cost; it holds
    // while the packet is unchanged (revision 0). 0 when the packet was
    // never read from a file.
    std::uintmax_t fPacketCheckedFor = 0;
    // The serialisation that matched the stored packet at the opening, kept
    // for the saves while nothing changes the object: making it again walks
    // every long property twice.
    std::optional<SerialisedXmp> fOpenedPacket;
    // The stored packet, when the object holds markers for its long values;
    // kept while the packet is unchanged or a marked value is wanted.
    std::shared_ptr<DeferredXmp> fDeferred;
    // The file the document was opened from, held open; and whether the
    // model may have changed since (EditModel, Rebind, Restore), after which
    // that file's bytes no longer tell it.
    DocumentSource fSource;
    bool fEdited = false;
};

}  // namespace pagehost
