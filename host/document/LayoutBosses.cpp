// The layout interfaces of document bosses: the document's spread, master-
// spread and page lists, master spreads and master pages, geometry and
// transform of every node with a place in the layout, and the layout utility
// that answers an item's owner page.
#include <string>
#include <unordered_map>

#include "BossUtils.h"
#include "CPMUnknown.h"
#include "HostIDs.h"
#include "IGeometry.h"
#include "IHierarchy.h"
#include "ILayoutUtils.h"
#include "IMasterPage.h"
#include "IMasterSpread.h"
#include "IMasterSpreadList.h"
#include "IPageList.h"
#include "ISpreadList.h"
#include "ITransform.h"
#include "InterfaceFactory.h"
#include "core/HostImplementationIDs.h"
#include "document/LayoutConvert.h"
#include "document/LayoutGeometry.h"
#include "document/OpenDocument.h"

namespace pagehost {
namespace {

// Base of the implementations on document bosses: the open document and the
// node behind the boss.
template <class T>
class DocumentFace : public CPMUnknown<T> {
public:
    explicit DocumentFace(IPMUnknown* boss) : CPMUnknown<T>(boss) {}

protected:
    OpenDocument* Doc() const { return OpenDocument::FromDataBase(::GetDataBase(this->Boss())); }
    const DocNode* Node() const { return OpenDocument::NodeOf(this->Boss()); }
};

// The UID at index in list, or kInvalidUID outside it. With three entries, indexes 0 to 2 answer,
// while -1 or 3 give kInvalidUID.
UID At(const std::vector<UID>& list, int32 index) {
    return index >= 0 && index < static_cast<int32>(list.size())
               ? list[static_cast<std::size_t>(index)]
               : kInvalidUID;
}

class HostSpreadList : public DocumentFace<ISpreadList> {
public:
    using DocumentFace::DocumentFace;

    int32 GetSpreadCount() const override {
        OpenDocument* doc = Doc();
        return doc ? static_cast<int32>(doc->Nodes().spreads.size()) : 0;
    }
    UID GetNthSpreadUID(int32 index) const override {
        OpenDocument* doc = Doc();
        return doc ? At(doc->Nodes().spreads, index) : kInvalidUID;
    }
    // Gives -1 for anything but a spread of this list. A master spread's node holds its index in
    // the master-spread list, and that index must not be reported here.
    int32 GetSpreadIndex(UID spread) const override {
        OpenDocument* doc = Doc();
        const DocNode* node = doc ? doc->Nodes().Find(spread) : nullptr;
        return node && node->kind == NodeKind::Spread ? node->spread : -1;
    }
};

class HostMasterSpreadList : public DocumentFace<IMasterSpreadList> {
public:
    using DocumentFace::DocumentFace;

    int32 GetMasterSpreadCount() const override {
        OpenDocument* doc = Doc();
        return doc ? static_cast<int32>(doc->Nodes().masterSpreads.size()) : 0;
    }
    UID GetNthMasterSpreadUID(int32 index) const override {
        OpenDocument* doc = Doc();
        return doc ? At(doc->Nodes().masterSpreads, index) : kInvalidUID;
    }
};

// The index of a page is asked for every page and every item of a save, so
// it comes from a table, built again only after the document was rebound
// (an edit or a restore moves its generation on).
class HostPageList : public DocumentFace<IPageList> {
public:
    using DocumentFace::DocumentFace;

    int32 GetPageCount() const override {
        OpenDocument* doc = Doc();
        return doc ? static_cast<int32>(doc->Nodes().pageList.size()) : 0;
    }
    UID GetNthPageUID(int32 index) const override {
        OpenDocument* doc = Doc();
        return doc ? At(doc->Nodes().pageList, index) : kInvalidUID;
    }
    int32 GetPageIndex(UID page) const override {
        OpenDocument* doc = Doc();
        if (!doc)
            return -1;
        const auto& list = doc->Nodes().pageList;
        // The table is rebuilt when its size no longer matches the page list or the document's
        // generation has moved on. Otherwise each lookup is a single hash probe.
        if (fIndex.size() != list.size() || fGeneration != doc->Generation()) {
            fIndex.clear();
            fGeneration = doc->Generation();
            for (std::size_t i = 0; i < list.size(); ++i)
                fIndex.emplace(list[i], static_cast<int32>(i));
        }
        auto it = fIndex.find(page);
        return it == fIndex.end() ? -1 : it->second;
    }
    // Page names are the 1-based position in the page list as decimal text, so the page at index 0
    // is named "1". A UID not in the list gets an empty name.
    void GetPageName(UID page, PMString& name) const override {
        const int32 index = GetPageIndex(page);
        name = index < 0 ? PMString() : PMString(std::to_string(index + 1).c_str());
    }

private:
    // Mutable because the const GetPageIndex fills the table lazily. fGeneration records the
    // document generation the table was built for.
    mutable std::unordered_map<UID, int32> fIndex;
    mutable std::uint64_t fGeneration = 0;
};

class HostMasterSpread : public DocumentFace<IMasterSpread> {
public:
    using DocumentFace::DocumentFace;

    void GetName(PMString& name) const override {
        const MasterSpread* spread = Spread();
        name = PMString(spread ? spread->name.c_str() : "");
    }
    int32 GetPageCount() const override {
        const MasterSpread* spread = Spread();
        return spread ? static_cast<int32>(spread->pages.size()) : 0;
    }

private:
    // The model master spread behind this boss, found by the node's spread index, which for master
    // spreads counts in the master-spread list. Null for any other kind of node.
    const MasterSpread* Spread() const {
        OpenDocument* doc = Doc();
        const DocNode* node = Node();
        if (!doc || !node || node->kind != NodeKind::MasterSpread)
            return nullptr;
        return &doc->Model().masterSpreads[static_cast<std::size_t>(node->spread)];
    }
};

class HostMasterPage : public DocumentFace<IMasterPage> {
public:
    using DocumentFace::DocumentFace;

    UID GetMasterSpreadUID() const override {
        OpenDocument* doc = Doc();
        const DocNode* node = Node();
        if (!doc || !node || node->kind != NodeKind::Page)
            return kInvalidUID;
        const Document& model = doc->Model();
        // A page's spread index counts in the master-spread list when the page belongs to a master
        // spread, and in the spread list otherwise. This lets pages of master spreads name a
        // master as well.
        const Spread& spread = node->master
                                   ? model.masterSpreads[static_cast<std::size_t>(node->spread)]
                                   : model.spreads[static_cast<std::size_t>(node->spread)];
        const std::string& master = spread.pages[static_cast<std::size_t>(node->page)].master;
        // A page with no master name has no master spread.
        if (master.empty())
            return kInvalidUID;
        // The first master spread with a matching name wins. Its UID is taken at the same index
        // from the node table's master-spread list.
        for (std::size_t i = 0; i < model.masterSpreads.size(); ++i) {
            if (model.masterSpreads[i].name == master)
                return doc->Nodes().masterSpreads[i];
        }
        return kInvalidUID;
    }
};

class HostGeometry : public DocumentFace<IGeometry> {
public:
    using DocumentFace::DocumentFace;

    // Inner bounds are the bounding box under a default PMMatrix, that is, in the node's own
    // coordinates.
    PMRect GetInnerBounds() const override { return GetBoundingBox(PMMatrix()); }
    // Maps the node's inner bounds through the given matrix. Without a document or node the answer
    // is an empty PMRect.
    PMRect GetBoundingBox(const PMMatrix& matrix) const override {
        OpenDocument* doc = Doc();
        const DocNode* node = Node();
        if (!doc || !node)
            return PMRect();
        return ToPMRect(BoundsUnder(InnerBounds(*doc, *node), FromPMMatrix(matrix)));
    }
};

class HostTransform : public DocumentFace<ITransform> {
public:
    using DocumentFace::DocumentFace;

    // Both matrices come from the node's layout geometry. With no document or node, each falls
    // back to a default PMMatrix.
    PMMatrix GetInnerToParentMatrix() const override {
        OpenDocument* doc = Doc();
        const DocNode* node = Node();
        return doc && node ? ToPMMatrix(InnerToParent(*doc, *node)) : PMMatrix();
    }
    PMMatrix GetInnerToPasteboardMatrix() const override {
        OpenDocument* doc = Doc();
        const DocNode* node = Node();
        return doc && node ? ToPMMatrix(InnerToPasteboard(*doc, *node)) : PMMatrix();
    }
};

class HostLayoutUtils : public CPMUnknown<ILayoutUtils> {
public:
    explicit HostLayoutUtils(IPMUnknown* boss) : CPMUnknown<ILayoutUtils>(boss) {}

    // The flags are not read. The owner page comes from the node behind the hierarchy's boss in
    // that boss's document, and is kInvalidUID when either one is missing.
    UID GetOwnerPageUID(const IHierarchy* node, int32 /*flags*/) const override {
        OpenDocument* doc = OpenDocument::FromDataBase(::GetDataBase(node));
        const DocNode* docNode = OpenDocument::NodeOf(node);
        return doc && docNode ? OwnerPage(*doc, *docNode) : kInvalidUID;
    }
};

}  // namespace
}  // namespace pagehost

using pagehost::HostGeometry;
using pagehost::HostLayoutUtils;
using pagehost::HostMasterPage;
using pagehost::HostMasterSpread;
using pagehost::HostMasterSpreadList;
using pagehost::HostPageList;
using pagehost::HostSpreadList;
using pagehost::HostTransform;

// Each CREATE_PMINTERFACE ties one class to the implementation ID by which bosses name it.
CREATE_PMINTERFACE(HostSpreadList, kHostSpreadListImpl)
CREATE_PMINTERFACE(HostMasterSpreadList, kHostMasterSpreadListImpl)
CREATE_PMINTERFACE(HostPageList, kHostPageListImpl)
CREATE_PMINTERFACE(HostMasterSpread, kHostMasterSpreadImpl)
CREATE_PMINTERFACE(HostMasterPage, kHostMasterPageImpl)
CREATE_PMINTERFACE(HostGeometry, kHostGeometryImpl)
CREATE_PMINTERFACE(HostTransform, kHostTransformImpl)
CREATE_PMINTERFACE(HostLayoutUtils, kHostLayoutUtilsImpl)
