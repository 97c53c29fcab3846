// The layers of an open document: the document's layer list with its
// document layers, and each spread's (or master spread's) stack of layers:
// the layer of its pages, then per document layer a content side and a guide
// side. Every answer comes from the document's nodes, named by layer index.
#include "BossUtils.h"
#include "CPMUnknown.h"
#include "HostIDs.h"
#include "IDataBase.h"
#include "IDocumentLayer.h"
#include "IHierarchy.h"
#include "ILayerList.h"
#include "ISpread.h"
#include "ISpreadLayer.h"
#include "InterfaceFactory.h"
#include "core/HostImplementationIDs.h"
#include "document/OpenDocument.h"

namespace pagehost {
namespace {

// Shared base of the layer implementations. Each one reaches the open document through the boss's
// database, and reaches the node behind the boss.
template <class T>
class LayerFace : public CPMUnknown<T> {
public:
    explicit LayerFace(IPMUnknown* boss) : CPMUnknown<T>(boss) {}

protected:
    OpenDocument* Doc() const { return OpenDocument::FromDataBase(::GetDataBase(this->Boss())); }
    const DocNode* Node() const { return OpenDocument::NodeOf(this->Boss()); }
    // Instantiates interface U on the boss at uid in this boss's own database. Returns null when
    // there is no database or the UID is kInvalidUID, which is what the lookups below give when
    // nothing matches.
    template <class U>
    U* QueryAt(UID uid) const {
        IDataBase* db = ::GetDataBase(this->Boss());
        if (!db || uid == kInvalidUID)
            return nullptr;
        return static_cast<U*>(db->Instantiate(uid, U::kDefaultIID));
    }
    // The model's layer at a document-layer index, or null when the index is out of range, such as
    // -1 on a node that belongs to no layer.
    const DocumentLayer* ModelLayer(int index) const {
        OpenDocument* doc = Doc();
        if (!doc || index < 0 || index >= static_cast<int>(doc->Model().layers.size()))
            return nullptr;
        return &doc->Model().layers[static_cast<std::size_t>(index)];
    }
};

class HostLayerList : public LayerFace<ILayerList> {
public:
    using LayerFace::LayerFace;

    int32 GetCount() const override {
        OpenDocument* doc = Doc();
        return doc ? static_cast<int32>(doc->Nodes().layers.size()) : 0;
    }
    IDocumentLayer* QueryLayer(int32 index) const override {
        OpenDocument* doc = Doc();
        if (!doc || index < 0 || index >= GetCount())
            return nullptr;
        return QueryAt<IDocumentLayer>(doc->Nodes().layers[static_cast<std::size_t>(index)]);
    }
    // Only a DocumentLayer node answers. The UID of a spread's content or guide layer gives -1
    // even though its node also carries a layer index.
    int32 GetLayerIndex(UID layer) const override {
        OpenDocument* doc = Doc();
        const DocNode* node = doc ? doc->Nodes().Find(layer) : nullptr;
        return node && node->kind == NodeKind::DocumentLayer ? node->layer : -1;
    }
};

class HostDocumentLayer : public LayerFace<IDocumentLayer> {
public:
    using LayerFace::LayerFace;

    PMString GetName() const override {
        const DocumentLayer* layer = Mine();
        return PMString(layer ? layer->name.c_str() : "");
    }
    bool16 IsVisible() const override {
        const DocumentLayer* layer = Mine();
        return layer && layer->visible ? kTrue : kFalse;
    }

private:
    // The model layer behind this boss, or null when the boss is not a document layer. In that
    // case the name is empty and visibility is false.
    const DocumentLayer* Mine() const {
        const DocNode* node = Node();
        return node && node->kind == NodeKind::DocumentLayer ? ModelLayer(node->layer) : nullptr;
    }
};

class HostSpread : public LayerFace<ISpread> {
public:
    using LayerFace::LayerFace;

    IHierarchy* QueryPagesLayer() const override {
        return QueryAt<IHierarchy>(Child(NodeKind::PagesLayer, -1));
    }
    ISpreadLayer* QueryLayer(const IDocumentLayer* layer, bool16 wantGuideLayer) const override {
        // Only a layer of this spread's own document names a side of it.
        if (!layer || ::GetDataBase(layer) != ::GetDataBase(Boss()))
            return nullptr;
        // The document layer's own node supplies its index. The answer is the spread child
        // carrying that index on the wanted side, guide or content.
        const DocNode* layerNode = OpenDocument::NodeOf(layer);
        if (!layerNode || layerNode->kind != NodeKind::DocumentLayer)
            return nullptr;
        return QueryAt<ISpreadLayer>(Child(
            wantGuideLayer ? NodeKind::GuideLayer : NodeKind::ContentLayer, layerNode->layer));
    }
    // Pages are counted as the children of the spread's pages layer; a spread without one reports
    // zero.
    int32 GetNumPages() const override {
        OpenDocument* doc = Doc();
        const DocNode* pages = doc ? doc->Nodes().Find(Child(NodeKind::PagesLayer, -1)) : nullptr;
        return pages ? static_cast<int32>(pages->children.size()) : 0;
    }

private:
    // Returns the first child of this spread or master spread with the given kind. A layer of -1
    // matches any layer, as for the single pages layer; otherwise the child must carry that
    // document-layer index. Gives kInvalidUID when the boss is not a spread or nothing matches.
    UID Child(NodeKind kind, int layer) const {
        OpenDocument* doc = Doc();
        const DocNode* node = Node();
        if (!doc || !node ||
            (node->kind != NodeKind::Spread && node->kind != NodeKind::MasterSpread))
            return kInvalidUID;
        for (UID uid : node->children) {
            const DocNode* child = doc->Nodes().Find(uid);
            if (child && child->kind == kind && (layer < 0 || child->layer == layer))
                return uid;
        }
        return kInvalidUID;
    }
};

class HostSpreadLayer : public LayerFace<ISpreadLayer> {
public:
    using LayerFace::LayerFace;

    // The pages layer has the fixed name "Pages". A content layer and a guide layer both take the
    // name of their document layer, so the two sides of one layer answer with the same name.
    PMString GetName() const override {
        const DocNode* node = Node();
        if (node && node->kind == NodeKind::PagesLayer)
            return PMString("Pages");
        const DocumentLayer* layer = node ? ModelLayer(node->layer) : nullptr;
        return PMString(layer ? layer->name.c_str() : "");
    }
    bool16 IsGuideLayer() const override {
        const DocNode* node = Node();
        return node && node->kind == NodeKind::GuideLayer ? kTrue : kFalse;
    }
    // Null for the pages layer and for a layer index outside the document's layer list. Otherwise
    // returns the document layer's boss, found through the node table.
    IDocumentLayer* QueryDocLayer() const override {
        OpenDocument* doc = Doc();
        const DocNode* node = Node();
        if (!doc || !node || node->kind == NodeKind::PagesLayer || node->layer < 0 ||
            node->layer >= static_cast<int>(doc->Nodes().layers.size()))
            return nullptr;
        return QueryAt<IDocumentLayer>(doc->Nodes().layers[static_cast<std::size_t>(node->layer)]);
    }
};

}  // namespace
}  // namespace pagehost

using pagehost::HostDocumentLayer;
using pagehost::HostLayerList;
using pagehost::HostSpread;
using pagehost::HostSpreadLayer;

// Each CREATE_PMINTERFACE ties one class to the implementation ID by which bosses name it.
CREATE_PMINTERFACE(HostLayerList, kHostLayerListImpl)
CREATE_PMINTERFACE(HostDocumentLayer, kHostDocumentLayerImpl)
CREATE_PMINTERFACE(HostSpread, kHostSpreadImpl)
CREATE_PMINTERFACE(HostSpreadLayer, kHostSpreadLayerImpl)
