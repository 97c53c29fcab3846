/*
 * Turns a Document model into a database of bosses, one DocNode per boss, forming a tree of
 * document, layers, stories, spreads with their pages, spread layers, page items with their frame
 * parts, links and inline frames. Build makes the whole tree again after each edit, and each node
 * is keyed by a string so that a boss keeps its UID across rebuilds while its class stays the
 * same. Keys that vanish have their objects deleted but are remembered, so that Restore can revive
 * the same UIDs. The registry maps each database to its document, which lets interface code get
 * from a boss back to its OpenDocument and DocNode.
 */
#include "document/OpenDocument.h"

#include <map>
#include <memory>
#include <string>

#include "HostIDs.h"
#include "core/Boss.h"
#include "document/TextLayout.h"
#include "format/DocumentError.h"
#include "format/DocumentReader.h"

namespace pagehost {

namespace {

// An entry is added when Build first makes the database and erased in the destructor; FromDataBase
// answers null for any database not in it.
std::map<const IDataBase*, OpenDocument*>& Registry() {
    static std::map<const IDataBase*, OpenDocument*> open;
    return open;
}

// Chooses the boss class of an image frame's placed item; a value outside the listed kinds falls
// through to kImageItem.
ClassID PlacedClass(ImageKind kind) {
    switch (kind) {
        case ImageKind::Image:
            return kImageItem;
        case ImageKind::Pdf:
            return kPlacedPDFItemBoss;
        case ImageKind::Eps:
            return kEPSItem;
        case ImageKind::Pict:
            return kPICTItem;
        case ImageKind::Wmf:
            return kWMFItem;
        case ImageKind::Dcs:
            return kDCSItemBoss;
    }
    return kImageItem;
}

}  // namespace

// fMetadata reads fModel.xmp after fModel has taken the model, so fModel must be declared, and
// thus initialised, before fMetadata.
OpenDocument::OpenDocument(Document model, std::filesystem::path file, ParsedPacket parsed,
                           std::uintmax_t packetNeeds)
    : fModel(std::move(model)),
      fMetadata(fModel.xmp, std::move(parsed), packetNeeds),
      fFile(std::move(file)) {}

std::unique_ptr<OpenDocument> OpenDocument::Open(const std::filesystem::path& file) {
    std::uintmax_t packetNeeds = 0;
    DocumentSource source;
    Document model = ReadDocumentFile(file, &packetNeeds, &source);
    std::unique_ptr<OpenDocument> doc =
        Made(std::move(model), file, std::move(source.xmp), packetNeeds);
    // source.xmp has already been moved into the metadata; the rest of the source is kept.
    doc->fSource = std::move(source);
    return doc;
}

std::unique_ptr<OpenDocument> OpenDocument::FromModel(Document model, std::filesystem::path file) {
    return Made(std::move(model), std::move(file), ParsedPacket(), 0);
}

// Both ways of opening go through here so that Build runs once the object has its final heap
// address, which the registry and the snapshot hook's captured this depend on.
std::unique_ptr<OpenDocument> OpenDocument::Made(Document model, std::filesystem::path file,
                                                 ParsedPacket parsed, std::uintmax_t packetNeeds) {
    std::unique_ptr<OpenDocument> doc(
        new OpenDocument(std::move(model), std::move(file), std::move(parsed), packetNeeds));
    doc->Build();
    return doc;
}

// Unregisters before the database is destroyed, so FromDataBase stops finding this document first.
OpenDocument::~OpenDocument() {
    if (fDataBase)
        Registry().erase(fDataBase.get());
    fDataBase.reset();
}

OpenDocument* OpenDocument::FromDataBase(const IDataBase* db) {
    auto it = Registry().find(db);
    return it == Registry().end() ? nullptr : it->second;
}

// Host data is the stored DocNode that AddNode attached; it is read only when the boss's database
// belongs to an open document.
const DocNode* OpenDocument::NodeOf(const IPMUnknown* face) {
    const Boss* boss = Boss::From(face);
    if (!boss || !FromDataBase(boss->GetDataBase()))
        return nullptr;
    return static_cast<const DocNode*>(boss->HostData());
}

// Reuse order: a key from the last generation with the same class keeps its UID; otherwise, only
// while restoring, a deleted key is revived if its class matches; otherwise a new object is made.
// For example, if "I7/placed" changes from a PDF to an EPS item, it gets a new UID and the old one
// stays in fOldKeys until Build deletes it.
UID OpenDocument::AddNode(ClassID cls, DocNode node, std::string key) {
    // A node whose key the last generation had keeps its boss, unless it
    // changed its class (an image frame that became another kind).
    UID uid = kInvalidUID;
    auto old = fOldKeys.find(key);
    auto dead = fRestoring ? fDeadKeys.find(key) : fDeadKeys.end();
    if (old != fOldKeys.end() && fDataBase->GetClass(old->second) == cls) {
        uid = old->second;
        fOldKeys.erase(old);
    } else if (dead != fDeadKeys.end() && fDataBase->RestoreObject(dead->second) &&
               fDataBase->GetClass(dead->second) == cls) {
        uid = dead->second;
        fDeadKeys.erase(dead);
    } else {
        uid = fDataBase->NewObject(cls);
    }
    // NewObject answers kInvalidUID for a class the host does not know.
    if (uid == kInvalidUID)
        throw DocumentError("", "the host has no class " + HexID(cls.Get()));
    node.uid = uid;
    node.key = key;
    fKeys.emplace(std::move(key), uid);
    DocNode& stored = fNodes.Add(std::move(node));
    // The boss points at the node as stored in fNodes, which is what NodeOf later returns.
    fDataBase->GetBoss(uid)->SetHostData(&stored);
    if (stored.parent != kInvalidUID) {
        // Parents are added before their children, so the parent is there.
        const_cast<DocNode*>(fNodes.Find(stored.parent))->children.push_back(uid);
    }
    return uid;
}

// Zero marks a story that has no key yet; keys never repeat within this document, so a story's
// node key "S<key>" follows the story when stories are reordered, unlike an index.
void OpenDocument::AssignStoryKeys() {
    for (Story& story : fModel.stories) {
        if (story.key == 0)
            story.key = fNextStoryKey++;
    }
}

void OpenDocument::Build() {
    // Geometry is computed before any node is made, so that InnerBounds and the matrices read
    // current values.
    ComputeGeometry(fModel);
    AssignStoryKeys();
    if (!fDataBase) {
        fDataBase = std::make_unique<DataBase>(fFile.filename().string());
        Registry()[fDataBase.get()] = this;
        // Each database snapshot copies the model without its XMP; restoring it goes through
        // Restore, which keeps the current packet.
        fDataBase->SetSnapshotHook([this]() -> DataBase::Restorer {
            // The metadata is no command's business: it stays as it is.
            auto kept = std::make_shared<Document>(fModel);
            kept->xmp.clear();
            return [this, kept] { Restore(*kept); };
        });
    }
    // The last generation's keys become the pool AddNode draws from; whatever is left in it after
    // the tree is built has left the model.
    fOldKeys = std::move(fKeys);
    fKeys.clear();
    fNodes = DocumentNodes();

    // The document node comes first so that it can be the database root and every later node can
    // find documentUID.
    fNodes.documentUID = AddNode(kDocBoss, DocNode{NodeKind::Document}, "doc");
    fDataBase->SetRootUID(fNodes.documentUID);
    for (size_t i = 0; i < fModel.layers.size(); ++i) {
        DocNode node{NodeKind::DocumentLayer};
        node.layer = static_cast<int>(i);
        fNodes.layers.push_back(AddNode(kDocumentLayerBoss, node, "L" + std::to_string(i)));
    }
    for (size_t i = 0; i < fModel.stories.size(); ++i) {
        DocNode node{NodeKind::Story};
        node.story = static_cast<int>(i);
        fNodes.stories.push_back(
            AddNode(kTextStoryBoss, node, "S" + std::to_string(fModel.stories[i].key)));
    }
    for (size_t i = 0; i < fModel.spreads.size(); ++i)
        AddSpread(static_cast<int>(i), false);
    for (size_t i = 0; i < fModel.masterSpreads.size(); ++i)
        AddSpread(static_cast<int>(i), true);
    // This relies on AddSpread making the pages layer the first child; PageList indexes only
    // ordinary spreads.
    for (const PageRef& ref : fModel.PageList()) {
        // The pages layer is the spread's first child; its children are the pages.
        const DocNode* spread = fNodes.Find(fNodes.spreads[static_cast<size_t>(ref.spread)]);
        const DocNode* pagesLayer = fNodes.Find(spread->children.front());
        fNodes.pageList.push_back(pagesLayer->children[static_cast<size_t>(ref.page)]);
    }
    // Inline frames are added after all spreads, one list per story, with their items outside any
    // spread (spread -1).
    fNodes.inlines.resize(fModel.stories.size());
    for (size_t s = 0; s < fModel.stories.size(); ++s)
        AddInlines(static_cast<int>(s));
    // What the model no longer holds leaves the database.
    for (const auto& [key, uid] : fOldKeys) {
        fDataBase->DeleteObject(uid);
        fDeadKeys[key] = uid;
    }
    fOldKeys.clear();
}

// Each inline frame becomes a node keyed "N<id>", and its item hangs under that node with no
// spread, master flag or layer.
void OpenDocument::AddInlines(int story) {
    for (const InlineFrame& frame : fModel.stories[static_cast<size_t>(story)].inlines) {
        DocNode node{NodeKind::InlineFrame};
        node.story = story;
        node.inlineFrame = &frame;
        const UID inlineUID = AddNode(kInlineBoss, node, "N" + std::to_string(frame.id));
        fNodes.inlines[static_cast<size_t>(story)].push_back(inlineUID);
        AddItem(frame.item, inlineUID, -1, false, kNoLayer);
    }
}

// A text-only edit of some stories keeps the frames when RebindStoryText succeeds, and then the
// layout only reflows their text; any other edit rebuilds the tree and has the layout rebind. The
// generation is raised on every call.
void OpenDocument::Rebind(const std::set<int>& stories, bool allStories, bool textOnly) {
    fEdited = true;
    const bool framesKept = textOnly && !allStories && RebindStoryText(stories);
    if (!textOnly || allStories)
        Build();
    ++fGeneration;
    if (TextLayout* layout = TextLayoutOf(fDataBase->GetBoss(fNodes.documentUID))) {
        if (framesKept)
            layout->RebindText(stories);
        else
            layout->Rebind(stories, allStories);
    }
}

// The snapshot brings everything but the metadata, which is carried over from the current model;
// fRestoring lets AddNode revive deleted UIDs during this one rebuild only.
void OpenDocument::Restore(Document model) {
    fEdited = true;
    model.xmp = std::move(fModel.xmp);
    fModel = std::move(model);
    fRestoring = true;
    Rebind({}, true);
    fRestoring = false;
}

UID OpenDocument::UIDOfKey(const std::string& key) const {
    auto it = fKeys.find(key);
    return it == fKeys.end() ? kInvalidUID : it->second;
}

int OpenDocument::StoryIndexOf(UID uid) const {
    const DocNode* node = fNodes.Find(uid);
    return node && node->kind == NodeKind::Story ? node->story : -1;
}

// Child order under a spread is the pages layer, then a content and a guide layer for each
// document layer; GetActiveSpreadLayerRef and PageList depend on it. Keys look like "P0",
// "P0/pages", "P0/page1", "P0/0c" and "P0/0g", with "M" for masters.
void OpenDocument::AddSpread(int index, bool master) {
    const Spread& spread =
        master ? static_cast<const Spread&>(fModel.masterSpreads[static_cast<size_t>(index)])
               : fModel.spreads[static_cast<size_t>(index)];
    DocNode node{master ? NodeKind::MasterSpread : NodeKind::Spread};
    node.spread = index;
    node.master = master;
    const std::string spreadKey = (master ? "M" : "P") + std::to_string(index);
    const UID spreadUID = AddNode(master ? kMasterPagesBoss : kSpreadBoss, node, spreadKey);
    (master ? fNodes.masterSpreads : fNodes.spreads).push_back(spreadUID);

    DocNode pagesLayer{NodeKind::PagesLayer};
    pagesLayer.parent = spreadUID;
    pagesLayer.spread = index;
    pagesLayer.master = master;
    const UID pagesUID = AddNode(kSpreadLayerBoss, pagesLayer, spreadKey + "/pages");
    for (size_t p = 0; p < spread.pages.size(); ++p) {
        DocNode page{NodeKind::Page};
        page.parent = pagesUID;
        page.spread = index;
        page.master = master;
        page.page = static_cast<int>(p);
        AddNode(kPageBoss, page, spreadKey + "/page" + std::to_string(p));
    }
    for (size_t layer = 0; layer < fModel.layers.size(); ++layer) {
        DocNode content{NodeKind::ContentLayer};
        content.parent = spreadUID;
        content.spread = index;
        content.master = master;
        content.layer = static_cast<int>(layer);
        const std::string layerKey = spreadKey + "/" + std::to_string(layer);
        const UID contentUID = AddNode(kSpreadLayerBoss, content, layerKey + "c");
        DocNode guides = content;
        guides.kind = NodeKind::GuideLayer;
        const UID guideUID = AddNode(kSpreadLayerBoss, guides, layerKey + "g");
        // Each top-level item goes to the content layer of its own layer index, and guides go to
        // the guide layer instead.
        for (const PageItem& item : spread.items) {
            if (item.layer != static_cast<int>(layer))
                continue;
            AddItem(item, item.type == ItemType::Guide ? guideUID : contentUID, index, master,
                    static_cast<int>(layer));
        }
    }
}

// Frames and rectangles share the spline class and differ only in NodeKind; groups and guides get
// their own classes. items maps each item id to its UID.
void OpenDocument::AddItem(const PageItem& item, UID parent, int spread, bool master, int layer) {
    DocNode node;
    node.parent = parent;
    node.spread = spread;
    node.master = master;
    node.layer = layer;
    node.page = item.page;
    node.item = &item;
    ClassID cls = kSplineItemBoss;
    switch (item.type) {
        case ItemType::TextFrame:
            node.kind = NodeKind::TextFrame;
            break;
        case ItemType::ImageFrame:
            node.kind = NodeKind::ImageFrame;
            break;
        case ItemType::Group:
            node.kind = NodeKind::Group;
            cls = kGroupItemBoss;
            break;
        case ItemType::Guide:
            node.kind = NodeKind::Guide;
            cls = kGuideItemBoss;
            break;
        case ItemType::Rectangle:
            node.kind = NodeKind::Rectangle;
            break;
    }
    const std::string key = "I" + std::to_string(item.id);
    const UID uid = AddNode(cls, node, key);
    fNodes.items[item.id] = uid;

    // A part copies the item's node, so it shares its spread, page, layer and item. A frame with 3
    // columns gets "I5/mc" with children "I5/col0", "I5/col1" and "I5/col2".
    DocNode part = node;
    part.parent = uid;
    switch (item.type) {
        case ItemType::TextFrame: {
            part.kind = NodeKind::ColumnContainer;
            part.story = item.text.story;
            const UID container = AddNode(kMultiColumnItemBoss, part, key + "/mc");
            part.parent = container;
            part.kind = NodeKind::Column;
            for (int c = 0; c < item.text.columns; ++c) {
                part.column = c;
                AddNode(kFrameItemBoss, part, key + "/col" + std::to_string(c));
            }
            break;
        }
        // Link and resource nodes have no parent, so they sit outside the frame tree; the resource
        // is made first and then attached as the link's one child, which HostLink::GetResource
        // reads. Links are listed under the placed item's UID.
        case ItemType::ImageFrame: {
            part.kind = NodeKind::PlacedItem;
            const UID placed = AddNode(PlacedClass(item.image.kind), part, key + "/placed");
            auto& links = fNodes.linksOfPlaced[placed];
            for (size_t l = 0; l < item.image.links.size(); ++l) {
                DocNode link = part;
                link.parent = kInvalidUID;
                link.link = static_cast<int>(l);
                link.kind = NodeKind::LinkResource;
                const std::string linkKey = key + "/link" + std::to_string(l);
                const UID resource = AddNode(kLinkResourceBoss, link, linkKey + "r");
                link.kind = NodeKind::Link;
                const UID linkUID = AddNode(kLinkBoss, link, linkKey);
                const_cast<DocNode*>(fNodes.Find(linkUID))->children.push_back(resource);
                links.push_back(linkUID);
            }
            break;
        }
        // Children share the group's spread, master flag and layer, and hang under the group's
        // node.
        case ItemType::Group:
            for (const PageItem& child : item.children)
                AddItem(child, uid, spread, master, layer);
            break;
        case ItemType::Guide:
        case ItemType::Rectangle:
            break;
    }
}

}  // namespace pagehost
