// The report walks: the layout by geometry, by document layer and by the
// inline objects of the stories. They produce no text; what they read beyond
// the nodes they hand to TraceBoss is dropped at once. A missing interface
// ends only the branch that needed it.
#include <cstring>

#include "BossUtils.h"
#include "HostIDs.h"
#include "IDataBase.h"
#include "IDocument.h"
#include "IDocumentLayer.h"
#include "IGeometry.h"
#include "IGeometryUtils.h"
#include "IHierarchy.h"
#include "IInlineData.h"
#include "IItemStrand.h"
#include "ILayerList.h"
#include "IMasterPage.h"
#include "IMasterSpread.h"
#include "IMasterSpreadList.h"
#include "ISpread.h"
#include "ISpreadLayer.h"
#include "ISpreadList.h"
#include "IStoryList.h"
#include "ITextModel.h"
#include "ITransform.h"
#include "InterfacePtr.h"
#include "K2Vector.h"
#include "OwnedItemData.h"
#include "PMMatrix.h"
#include "PMRect.h"
#include "PMString.h"
#include "UtilsBoss.h"
#include "model/SnpInspectLayoutModel.h"

namespace {

// Each direct child of `parent` goes to the visitor, then every node below it.
void WalkWith(SnpInspectLayoutModel& walker, IHierarchy* parent, void (*visitor)(IHierarchy*)) {
    // A null parent, as when a spread or layer yields no IHierarchy, ends only this branch, so
    // callers pass their InterfacePtrs unchecked.
    if (!parent)
        return;
    // Child i goes to the visitor itself, then TraverseIHierarchy hands it every node below the
    // child. The parent is never visited, and each descendant is visited once, before its
    // children. Example: two layers with one frame each are visited as layer 0, its frame, layer
    // 1, its frame.
    const int32 count = parent->GetChildCount();
    for (int32 i = 0; i < count; ++i) {
        InterfacePtr<IHierarchy> child(parent->QueryChild(i));
        // A child that cannot be had is skipped with its whole subtree; its siblings are still
        // walked.
        if (!child)
            continue;
        visitor(child);
        walker.TraverseIHierarchy(child, visitor);
    }
}

// The utility comes from the utils boss with a reference that the caller's InterfacePtr adopts and
// releases.
IGeometryUtils* QueryGeometryUtils() {
    return static_cast<IGeometryUtils*>(UtilsBoss::QueryUtils(IID_IGEOMETRYUTILS));
}

}  // namespace

void SnpInspectLayoutModel::ReportDocumentGeometry(const UIDRef& documentRef) {
    InterfacePtr<IDocument> document(documentRef, UseDefaultIID());
    if (!document)
        return;
    // The document is traced before its spreads, so the report starts at the document's level 0.
    TraceBoss(document);
    IDataBase* db = ::GetDataBase(document);

    InterfacePtr<ISpreadList> spreadList(document, UseDefaultIID());
    if (spreadList) {
        const int32 count = spreadList->GetSpreadCount();
        for (int32 i = 0; i < count; ++i) {
            // The spread is traced by UIDRef even when it yields no IHierarchy; WalkWith then
            // stops at the null.
            const UIDRef spreadRef(db, spreadList->GetNthSpreadUID(i));
            TraceSpreadGeometry(spreadRef);
            InterfacePtr<IHierarchy> spread(spreadRef, UseDefaultIID());
            WalkWith(*this, spread, TraceNodeGeometryAndTransform);
        }
    }

    InterfacePtr<IMasterSpreadList> masterSpreadList(document, UseDefaultIID());
    if (masterSpreadList) {
        const int32 count = masterSpreadList->GetMasterSpreadCount();
        for (int32 k = 0; k < count; ++k) {
            const UIDRef spreadRef(db, masterSpreadList->GetNthMasterSpreadUID(k));
            // A master spread without IMasterSpread is skipped outright, unlike the document
            // spreads above, which are always traced.
            InterfacePtr<IMasterSpread> masterSpread(spreadRef, UseDefaultIID());
            if (!masterSpread)
                continue;
            TraceSpreadGeometry(spreadRef);
            InterfacePtr<IHierarchy> hierarchy(masterSpread, UseDefaultIID());
            WalkWith(*this, hierarchy, TraceNodeGeometryAndTransform);
        }
    }
}

void SnpInspectLayoutModel::ReportDocumentByDocumentLayer(const UIDRef& documentRef) {
    InterfacePtr<IDocument> document(documentRef, UseDefaultIID());
    if (!document)
        return;
    TraceBoss(document);
    IDataBase* db = ::GetDataBase(document);

    InterfacePtr<ISpreadList> spreadList(document, UseDefaultIID());
    if (spreadList) {
        const int32 count = spreadList->GetSpreadCount();
        for (int32 i = 0; i < count; ++i) {
            // A UID that names no spread is skipped before any trace.
            InterfacePtr<ISpread> spread(db, spreadList->GetNthSpreadUID(i), UseDefaultIID());
            if (!spread)
                continue;
            TraceBoss(spread);
            InspectSpreadByDocumentLayer(spread);
        }
    }

    InterfacePtr<IMasterSpreadList> masterSpreadList(document, UseDefaultIID());
    if (masterSpreadList) {
        const int32 count = masterSpreadList->GetMasterSpreadCount();
        for (int32 k = 0; k < count; ++k) {
            const UIDRef spreadRef(db, masterSpreadList->GetNthMasterSpreadUID(k));
            InterfacePtr<IMasterSpread> masterSpread(spreadRef, UseDefaultIID());
            if (!masterSpread)
                continue;
            TraceBoss(masterSpread);
            // The same UIDRef is asked again for ISpread, which InspectSpreadByDocumentLayer
            // needs. A master spread without it is traced but not inspected.
            InterfacePtr<ISpread> spread(spreadRef, UseDefaultIID());
            if (!spread)
                continue;
            InspectSpreadByDocumentLayer(spread);
        }
    }
}

void SnpInspectLayoutModel::InspectSpreadByDocumentLayer(ISpread* spread) {
    if (!spread)
        return;
    // The layer list comes from the spread's own document, so any spread may be handed in; the
    // reference that QueryDocument adds is released with the InterfacePtr.
    InterfacePtr<IDocument> document(QueryDocument(spread));
    if (!document)
        return;
    InterfacePtr<ILayerList> layerList(document, UseDefaultIID());
    if (!layerList)
        return;

    {
        // The first document layer is only traced; the scope releases it before the pages are
        // walked.
        InterfacePtr<IDocumentLayer> first(layerList->QueryLayer(0));
        TraceBoss(first);
    }
    {
        // The pages layer's children go to TracePageNode, so each page also gets its master looked
        // up.
        InterfacePtr<IHierarchy> pages(spread->QueryPagesLayer());
        if (pages) {
            char label[] = "Layer";
            TraceLayerName(label, pages);
            WalkWith(*this, pages, TracePageNode);
        }
    }

    // The first document layer holds no content of its own here: its pages
    // were walked above.
    const int32 count = layerList->GetCount();
    // With three document layers the loop visits indexes 1 and 2; with one layer it visits none.
    for (int32 layerIndex = 1; layerIndex < count; ++layerIndex) {
        InterfacePtr<IDocumentLayer> layer(layerList->QueryLayer(layerIndex));
        if (!layer)
            continue;
        TraceBoss(layer);
        {
            // kFalse asks for the spread layer that holds the layer's content, and kTrue below for
            // its guides. A null spread layer gives a null IHierarchy, and that branch is skipped.
            InterfacePtr<ISpreadLayer> content(spread->QueryLayer(layer, kFalse));
            InterfacePtr<IHierarchy> hierarchy(content, UseDefaultIID());
            if (hierarchy) {
                char label[] = "Content";
                TraceLayerName(label, hierarchy);
                WalkWith(*this, hierarchy, TraceNode);
            }
        }
        {
            InterfacePtr<ISpreadLayer> guides(spread->QueryLayer(layer, kTrue));
            InterfacePtr<IHierarchy> hierarchy(guides, UseDefaultIID());
            if (hierarchy) {
                char label[] = "Guides";
                TraceLayerName(label, hierarchy);
                WalkWith(*this, hierarchy, TraceNode);
            }
        }
    }
}

void SnpInspectLayoutModel::ReportDocumentByHierarchyOfInlines(const UIDRef& documentRef) {
    InterfacePtr<IDocument> document(documentRef, UseDefaultIID());
    if (!document)
        return;
    TraceBoss(document);
    InterfacePtr<IStoryList> storyList(document, UseDefaultIID());
    if (!storyList)
        return;
    // Each story is taken by index, and the UIDRef of its text model is passed straight on.
    const int32 count = storyList->GetAllTextModelCount();
    for (int32 i = 0; i < count; ++i)
        InspectStoryInlines(storyList->GetNthTextModelUID(i), TraceNode);
}

void SnpInspectLayoutModel::InspectStoryInlines(const UIDRef& storyRef,
                                                void (*visitor)(IHierarchy*)) {
    InterfacePtr<ITextModel> textModel(storyRef, UseDefaultIID());
    if (!textModel)
        return;
    TraceBoss(textModel);
    // The owned-item strand lists the items anchored in the text; without it the story has no
    // inlines to walk.
    InterfacePtr<IItemStrand> strand(
        static_cast<IItemStrand*>(textModel->QueryStrand(kOwnedItemStrandBoss, IID_IITEMSTRAND)));
    if (!strand)
        return;
    K2Vector<OwnedItemData> owned;
    // The range runs from 0 to TotalLength, which is the whole story, its final character
    // included.
    strand->CollectOwnedItems(0, textModel->TotalLength(), &owned);
    IDataBase* db = storyRef.GetDataBase();
    for (const OwnedItemData& entry : owned) {
        // Owned items that are no inline objects (no IInlineData) are skipped. Each remaining one
        // is traced, then every node below it goes to the visitor.
        InterfacePtr<IInlineData> inlineData(db, entry.fUID, UseDefaultIID());
        if (!inlineData)
            continue;
        InterfacePtr<IHierarchy> hierarchy(inlineData, UseDefaultIID());
        if (!hierarchy)
            continue;
        TraceBoss(hierarchy);
        TraverseIHierarchy(hierarchy, visitor);
    }
}

void SnpInspectLayoutModel::TraceSpreadGeometry(const UIDRef& spreadRef) {
    // The geometry may be null here; TraceBoss takes null and answers 0.
    InterfacePtr<IGeometry> geometry(spreadRef, UseDefaultIID());
    TraceBoss(geometry);
    InterfacePtr<IGeometryUtils> utils(QueryGeometryUtils());
    if (!utils)
        return;
    // An identity matrix gives the bounds in pasteboard coordinates; they are computed and then
    // dropped.
    const PMRect visible =
        utils->GetPasteboardBounds(spreadRef, PMMatrix(), IGeometryUtils::kVisibleBounds);
    const PMRect stroke =
        utils->GetPasteboardBounds(spreadRef, PMMatrix(), IGeometryUtils::kStrokeBounds);
    (void)visible;
    (void)stroke;
}

void SnpInspectLayoutModel::TraceGeometry(IGeometry* geometry) {
    // TraceBoss runs before the null check, so a null geometry still gets its TraceBoss(null).
    TraceBoss(geometry);
    if (!geometry)
        return;
    InterfacePtr<IGeometryUtils> utils(QueryGeometryUtils());
    if (!utils)
        return;
    // The UIDRef of the geometry's boss lets the utility find the item itself for each kind of
    // bounds.
    const UIDRef ref = ::GetUIDRef(geometry);
    const PMRect visible =
        utils->GetPasteboardBounds(ref, PMMatrix(), IGeometryUtils::kVisibleBounds);
    const PMRect path = utils->GetPasteboardBounds(ref, PMMatrix(), IGeometryUtils::kPathBounds);
    const PMRect stroke =
        utils->GetPasteboardBounds(ref, PMMatrix(), IGeometryUtils::kStrokeBounds);
    (void)visible;
    (void)path;
    (void)stroke;
}

void SnpInspectLayoutModel::TraceNodeGeometryAndTransform(IHierarchy* node) {
    if (!node)
        return;
    // A node without a geometry gets nothing, not even TraceBoss, so collection on this walk
    // depends on the geometry.
    InterfacePtr<IGeometry> geometry(node, UseDefaultIID());
    if (!geometry)
        return;
    TraceGeometry(geometry);
    InterfacePtr<ITransform> transform(node, UseDefaultIID());
    if (transform)
        TraceTransform(transform);
}

void SnpInspectLayoutModel::TracePageNode(IHierarchy* node) {
    // The level is taken before the null check; for null TraceBoss answers 0 and nothing follows.
    const int32 level = TraceBoss(node);
    if (!node)
        return;
    InterfacePtr<IMasterPage> masterPage(node, UseDefaultIID());
    // Only pages with an applied master go on to its lookup.
    if (!masterPage || !masterPage->HasMaster())
        return;
    // The master's UID is resolved in the page's own database.
    InterfacePtr<IMasterSpread> master(::GetDataBase(node), masterPage->GetMasterSpreadUID(),
                                       UseDefaultIID());
    if (!master)
        return;
    PMString name;
    master->GetName(name);
    // The padding goes one level deeper for the master's entry, then back to the page's level, so
    // later siblings find fPadBuf as this page left it.
    Indent(level + 1);
    Indent(level);
}

void SnpInspectLayoutModel::TraceLayerName(char* /*label*/, IHierarchy* node) {
    if (!node)
        return;
    // GetLayerUID names the spread layer that holds the node. When that UID resolves to nothing,
    // "NoLayer" is used.
    InterfacePtr<ISpreadLayer> layer(::GetDataBase(node), node->GetLayerUID(), UseDefaultIID());
    const PMString name = layer ? layer->GetName() : PMString("NoLayer");
    (void)name;
}

void SnpInspectLayoutModel::TraceTransform(ITransform* transform) {
    if (!transform)
        return;
    // Only the inner-to-parent matrix is read, and it is dropped.
    const PMMatrix toParent = transform->GetInnerToParentMatrix();
    (void)toParent;
}

void SnpInspectLayoutModel::TracePMMatrix(const char* /*label*/, const PMMatrix& /*matrix*/) {}

int32 SnpInspectLayoutModel::TraceBoss(IDataBase* db, const UID& uid) {
    // The UID is resolved in `db` to its default interface. A UID that names nothing gives null,
    // for which TraceBoss answers 0.
    InterfacePtr<IPMUnknown> object(db, uid, UseDefaultIID());
    return TraceBoss(object);
}
