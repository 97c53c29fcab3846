// The host's classes of document bosses, with the hierarchy every node has
// and the document's own interface.
#include <algorithm>
#include <new>
#include <stdexcept>

#include "BossUtils.h"
#include "CPMUnknown.h"
#include "HostIDs.h"
#include "IDocument.h"
#include "IHierarchy.h"
#include "InterfaceFactory.h"
#include "InterfacePtr.h"
#include "core/FaultSwitches.h"
#include "core/HostImplementationIDs.h"
#include "document/OpenDocument.h"

namespace pagehost {
namespace {

// Answers hierarchy queries for a node boss from the DocNode that OpenDocument keeps for it. A
// boss with no node reads as having no children, no parent, no spread and no layer.
class HostHierarchy : public CPMUnknown<IHierarchy> {
public:
    explicit HostHierarchy(IPMUnknown* boss) : CPMUnknown<IHierarchy>(boss) {}

    int32 GetChildCount() const override {
        // With the kHostCallThrows switch on, the child count throws instead of answering, so a
        // failing host call can be exercised.
        if (FaultSwitches::Instance().IsOn(faults::kHostCallThrows)) {
            throw std::runtime_error("the layout query failed (fault switch)");
        }
        const DocNode* node = Node();
        return node ? static_cast<int32>(node->children.size()) : 0;
    }
    // A negative or too large index gives kInvalidUID rather than throwing.
    UID GetChildUID(int32 index) const override {
        const DocNode* node = Node();
        if (!node || index < 0 || index >= static_cast<int32>(node->children.size()))
            return kInvalidUID;
        return node->children[static_cast<size_t>(index)];
    }
    // QueryAt gives null for kInvalidUID, so an index out of range gives null.
    IHierarchy* QueryChild(int32 index) const override { return QueryAt(GetChildUID(index)); }
    // Searches the children by UID; gives -1 for a null child, an unknown node, or a UID that is
    // not among the children.
    int32 GetChildIndex(const IHierarchy* child) const override {
        const DocNode* node = Node();
        if (!node || !child)
            return -1;
        const UID uid = ::GetUID(child);
        auto it = std::find(node->children.begin(), node->children.end(), uid);
        return it == node->children.end() ? -1 : static_cast<int32>(it - node->children.begin());
    }
    UID GetParentUID() const override {
        const DocNode* node = Node();
        return node ? node->parent : kInvalidUID;
    }
    IHierarchy* QueryParent() const override { return QueryAt(GetParentUID()); }
    // node->spread indexes the master spread list when node->master is set and the ordinary spread
    // list otherwise; a negative value means the node is on no spread.
    UID GetSpreadUID() const override {
        OpenDocument* doc = Document();
        const DocNode* node = Node();
        if (!doc || !node || node->spread < 0)
            return kInvalidUID;
        const auto& list = node->master ? doc->Nodes().masterSpreads : doc->Nodes().spreads;
        return list[static_cast<size_t>(node->spread)];
    }
    // Appends to `ancestors` without clearing it, nearest parent first. The walk stops at a node
    // with no parent or at a parent the document cannot find.
    void GetAncestors(K2Vector<UID>& ancestors) const override {
        OpenDocument* doc = Document();
        const DocNode* node = Node();
        while (doc && node && node->parent != kInvalidUID) {
            ancestors.push_back(node->parent);
            node = doc->Nodes().Find(node->parent);
        }
    }
    // The walk starts at the node itself, so a layer node returns its own UID; a pages, content or
    // guide layer all count.
    UID GetLayerUID() const override {
        OpenDocument* doc = Document();
        const DocNode* node = Node();
        while (doc && node) {
            if (node->kind == NodeKind::PagesLayer || node->kind == NodeKind::ContentLayer ||
                node->kind == NodeKind::GuideLayer)
                return node->uid;
            node = node->parent == kInvalidUID ? nullptr : doc->Nodes().Find(node->parent);
        }
        return kInvalidUID;
    }
    // Only a content layer counts, so from under a pages or guide layer the walk goes on up and
    // gives kInvalidUID unless a content layer lies above.
    UID GetParentUIDForNewItems() const override {
        OpenDocument* doc = Document();
        const DocNode* node = Node();
        while (doc && node) {
            if (node->kind == NodeKind::ContentLayer)
                return node->uid;
            node = node->parent == kInvalidUID ? nullptr : doc->Nodes().Find(node->parent);
        }
        return kInvalidUID;
    }

private:
    const DocNode* Node() const { return OpenDocument::NodeOf(Boss()); }
    OpenDocument* Document() const { return OpenDocument::FromDataBase(::GetDataBase(Boss())); }
    IHierarchy* QueryAt(UID uid) const {
        IDataBase* db = ::GetDataBase(Boss());
        if (!db || uid == kInvalidUID)
            return nullptr;
        return static_cast<IHierarchy*>(db->Instantiate(uid, IID_IHIERARCHY));
    }
};

// Reads the name and path from the open document that owns the boss's database; both are empty
// when there is none.
class HostDocument : public CPMUnknown<IDocument> {
public:
    explicit HostDocument(IPMUnknown* boss) : CPMUnknown<IDocument>(boss) {}

    void GetName(PMString& name) const override {
        OpenDocument* doc = Document();
        name = PMString(doc ? doc->File().filename().string().c_str() : "");
    }
    PMString GetFilePath() const override {
        OpenDocument* doc = Document();
        return PMString(doc ? doc->File().string().c_str() : "");
    }
    // Writable exactly when the boss's database belongs to an open document.
    bool16 IsWritable() const override { return Document() ? kTrue : kFalse; }

private:
    OpenDocument* Document() const { return OpenDocument::FromDataBase(::GetDataBase(Boss())); }
};

}  // namespace
}  // namespace pagehost

using pagehost::HostDocument;
using pagehost::HostHierarchy;

// Registers each class with the interface factory under its implementation ID.
CREATE_PMINTERFACE(HostHierarchy, kHostHierarchyImpl)
CREATE_PMINTERFACE(HostDocument, kHostDocumentImpl)
