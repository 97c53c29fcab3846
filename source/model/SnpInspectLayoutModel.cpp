// The layout walk and the collection rules.
#include "model/SnpInspectLayoutModel.h"

#include <cstdio>
#include <cstring>

#include "BossUtils.h"
#include "HostIDs.h"
#include "IDataBase.h"
#include "IDocument.h"
#include "IGeometry.h"
#include "IHierarchy.h"
#include "ILayoutUtils.h"
#include "ILink.h"
#include "ILinkManager.h"
#include "ILinkResource.h"
#include "IMasterPage.h"
#include "IMasterSpread.h"
#include "IMasterSpreadList.h"
#include "IPageList.h"
#include "ISpreadList.h"
#include "ITransform.h"
#include "InterfacePtr.h"
#include "K2Vector.h"
#include "PMMatrix.h"
#include "PMRect.h"
#include "UtilsBoss.h"
#include "model/QEX5PRVPageItemCollector.h"
#include "model/SnpManipulateTextFrame.h"

// While null, TraceBoss still indents and looks up the class name but collects nothing.
QEX5PRVPageItemCollector* SnpInspectLayoutModel::m_pQEX5PRVPageItemCollector = nullptr;
// Indentation of the current node, rewritten by Indent at each visit; its 512 bytes hold at most
// 511 blanks and the NUL.
char SnpInspectLayoutModel::fPadBuf[512] = {0};

namespace {

// The node's children, each visited with TraceNode and walked below.
void WalkChildren(SnpInspectLayoutModel& walker, IHierarchy* parent) {
    // Each child is traced here and its descendants by TraverseIHierarchy, so every node below the
    // parent is traced exactly once, each before its own children.
    const int32 count = parent->GetChildCount();
    for (int32 i = 0; i < count; ++i) {
        InterfacePtr<IHierarchy> child(parent->QueryChild(i));
        if (!child)
            continue;
        SnpInspectLayoutModel::TraceNode(child);
        walker.TraverseIHierarchy(child, SnpInspectLayoutModel::TraceNode);
    }
}

// The page number of the node's owner page and the node's bounds relative to
// that page's top-left corner; false when the node has no page that the
// collector already holds.
bool GetOwnerPageAndBounds(IPMUnknown* node, QEX5PRVPageItemCollector* collector, uint32& pn,
                           PMRect& bounds) {
    // A frame or image counts only when its page was collected before it, since the page's
    // pasteboard bounds come from the collector.
    InterfacePtr<IDocument> document(SnpInspectLayoutModel::QueryDocument(node));
    if (!document)
        return false;
    InterfacePtr<IPageList> pageList(document, UseDefaultIID());
    InterfacePtr<IHierarchy> hierarchy(node, UseDefaultIID());
    if (!pageList || !hierarchy)
        return false;
    InterfacePtr<ILayoutUtils> layoutUtils(
        static_cast<ILayoutUtils*>(UtilsBoss::QueryUtils(IID_ILAYOUTUTILS)));
    if (!layoutUtils)
        return false;
    const UID owner = layoutUtils->GetOwnerPageUID(hierarchy, 0);
    const int32 index = pageList->GetPageIndex(owner);
    // A negative index (no owner page, or one outside the page list) names
    // no collected page: pages count from 1.
    if (index < 0)
        return false;
    // Page list indices start at 0 and page numbers at 1: index 0 is page 1.
    pn = static_cast<uint32>(index) + 1;
    QEX5PRVPageItem page;
    if (!collector->get_page(pn, page))
        return false;
    InterfacePtr<IGeometry> geometry(node, UseDefaultIID());
    if (!geometry)
        return false;
    // The box is taken in pasteboard coordinates, the space of the page's pasteboard bounds; a box
    // (700, 100, 800, 200) on a page whose pasteboard origin is (612, 36) gives (88, 64, 188,
    // 164).
    const PMRect box = geometry->GetBoundingBox(InnerToPasteboardMatrix(geometry));
    const PMRect& origin = page.m_pasteboard_bounds;
    bounds = PMRect(box.Left() - origin.Left(), box.Top() - origin.Top(),
                    box.Right() - origin.Left(), box.Bottom() - origin.Top());
    return true;
}

void CollectPage(IPMUnknown* node, QEX5PRVPageItemCollector* collector) {
    InterfacePtr<IMasterPage> masterPage(node, UseDefaultIID());
    InterfacePtr<IDocument> document(SnpInspectLayoutModel::QueryDocument(node));
    InterfacePtr<IPageList> pageList(document, UseDefaultIID());
    // Only a node that also exposes IMasterPage and lies in a document with a page list is taken.
    if (!masterPage || !document || !pageList)
        return;
    const int32 index = pageList->GetPageIndex(::GetUID(node));
    // A page the list does not hold (negative index) is not collected.
    if (index < 0)
        return;
    const uint32 pn = static_cast<uint32>(index) + 1;
    InterfacePtr<IGeometry> geometry(node, UseDefaultIID());
    if (!geometry)
        return;
    QEX5PRVPageItem page;
    // The spread number is whatever the spread walk last set in the collector.
    page.m_sn = static_cast<uint32>(collector->get_cur_sn());
    page.m_pn = pn;
    page.m_pasteboard_bounds = geometry->GetBoundingBox(InnerToPasteboardMatrix(geometry));
    // Page bounds under a default-constructed matrix, unlike the pasteboard bounds above.
    page.m_page_bounds = geometry->GetBoundingBox(PMMatrix());
    // The first visit of a page wins.
    QEX5PRVPageItem held;
    // A page number already held keeps its first item; later visits leave it as it is.
    if (collector->get_page(pn, held))
        return;
    collector->add_page_item(pn, page);
}

void CollectTextFrame(IPMUnknown* node, QEX5PRVPageItemCollector* collector) {
    SnpManipulateTextFrame frameHelper;
    PMString text;
    // A frame whose text cannot be read is skipped before its page is looked up.
    if (frameHelper.InspectTextInFrame(node, text) == kFailure)
        return;
    QEX5PRVTextItem item;
    item.m_text = text;
    // The item is added only with an owner page the collector already holds.
    if (!GetOwnerPageAndBounds(node, collector, item.m_pn, item.m_bounds))
        return;
    collector->add_text_item(item);
}

void CollectImage(IPMUnknown* node, QEX5PRVPageItemCollector* collector) {
    IDataBase* db = ::GetDataBase(node);
    if (!db)
        return;
    InterfacePtr<ILinkManager> linkManager(db, db->GetRootUID(), UseDefaultIID());
    if (!linkManager)
        return;
    K2Vector<UID> links;
    // Only objects with at least one link are taken; an image frame without a link yields no item.
    if (linkManager->QueryLinksByObjectUID(::GetUID(node), links) == 0 || links.empty())
        return;
    // Only the first link counts.
    InterfacePtr<ILink> link(db, links[0], UseDefaultIID());
    if (!link)
        return;
    InterfacePtr<ILinkResource> resource(linkManager->QueryResourceByUID(link->GetResource()));
    if (!resource)
        return;
    // The short name and the long name of the link's resource become the item's name and path.
    const PMString name(resource->GetShortName(kFalse));
    const PMString path(resource->GetLongName(kFalse));

    QEX5PRVImageItem item;
    // Name and path are filled only once the page check passes; a failed check adds nothing.
    if (!GetOwnerPageAndBounds(node, collector, item.m_pn, item.m_bounds))
        return;
    item.m_name = name;
    item.m_path = path;
    collector->add_image_item(item);
}

bool IsPlacedImageClass(ClassID cls) {
    // Exact class matches only; other classes are traced but not collected.
    return cls == kImageItem || cls == kPlacedPDFItemBoss || cls == kEPSItem || cls == kPICTItem ||
           cls == kWMFItem;
}

}  // namespace

void SnpInspectLayoutModel::ReportDocumentByHierarchy(const UIDRef& documentRef) {
    InterfacePtr<IDocument> document(documentRef, UseDefaultIID());
    if (!document)
        return;
    // The document is traced first, at level 0; spreads and their items follow, then master
    // spreads.
    TraceBoss(document);
    IDataBase* db = ::GetDataBase(document);

    InterfacePtr<ISpreadList> spreadList(document, UseDefaultIID());
    if (spreadList) {
        const int32 count = spreadList->GetSpreadCount();
        // The spread count and the 1-based current spread number reach the collector before any
        // page below a spread is collected, so CollectPage can stamp each page with its spread.
        if (m_pQEX5PRVPageItemCollector)
            m_pQEX5PRVPageItemCollector->set_sc(static_cast<unsigned long>(count));
        for (int32 i = 0; i < count; ++i) {
            InterfacePtr<IHierarchy> spread(db, spreadList->GetNthSpreadUID(i), UseDefaultIID());
            if (!spread)
                continue;
            if (m_pQEX5PRVPageItemCollector)
                m_pQEX5PRVPageItemCollector->set_cur_sn(static_cast<unsigned long>(i) + 1);
            TraceBoss(spread);
            WalkChildren(*this, spread);
        }
    }

    // Master spreads are walked after all spreads, with no new spread number, so anything
    // collected under them reads the number the spread loop left.
    InterfacePtr<IMasterSpreadList> masterSpreadList(document, UseDefaultIID());
    if (masterSpreadList) {
        const int32 count = masterSpreadList->GetMasterSpreadCount();
        for (int32 k = 0; k < count; ++k) {
            InterfacePtr<IMasterSpread> masterSpread(db, masterSpreadList->GetNthMasterSpreadUID(k),
                                                     UseDefaultIID());
            if (!masterSpread)
                continue;
            TraceBoss(masterSpread);
            InterfacePtr<IHierarchy> hierarchy(masterSpread, UseDefaultIID());
            if (!hierarchy)
                continue;
            WalkChildren(*this, hierarchy);
        }
    }
}

void SnpInspectLayoutModel::ReportDocument(const UIDRef& documentRef) {
    ReportDocumentByHierarchy(documentRef);
}

void SnpInspectLayoutModel::TraverseIHierarchy(IHierarchy* node, void (*visitor)(IHierarchy*)) {
    // A null node or visitor does nothing; a child whose query fails is skipped with its whole
    // subtree. The walk is depth-first, parent before children, recursing as deep as the tree.
    if (!node || !visitor)
        return;
    const int32 count = node->GetChildCount();
    for (int32 i = 0; i < count; ++i) {
        InterfacePtr<IHierarchy> child(node->QueryChild(i));
        if (!child)
            continue;
        visitor(child);
        TraverseIHierarchy(child, visitor);
    }
}

void SnpInspectLayoutModel::TraceNode(IHierarchy* node) {
    TraceBoss(node);
}

int32 SnpInspectLayoutModel::TraceBoss(IPMUnknown* node) {
    if (!node)
        return 0;
    const ClassID cls = ::GetClass(node);

    // Level 0 for the document itself, otherwise 1 plus the node's ancestor count: a frame with
    // three ancestors is at level 4.
    int32 level = 1;
    {
        InterfacePtr<IDocument> document(node, UseDefaultIID());
        if (document)
            level = 0;
    }
    {
        InterfacePtr<IHierarchy> hierarchy(node, UseDefaultIID());
        if (hierarchy) {
            K2Vector<UID> ancestors;
            hierarchy->GetAncestors(ancestors);
            level += ancestors.Length();
        }
    }
    Indent(level);
    // The class name, and a page's name, would go into the trace, which is
    // written nowhere.
    const PMString className = LookupClassName(cls);
    (void)className;

    // Collection needs the static collector; without it only the level is returned.
    QEX5PRVPageItemCollector* collector = m_pQEX5PRVPageItemCollector;
    if (!collector)
        return level;
    // One rule per node, chosen by its exact class: pages, multi-column text frames, and placed
    // images of the five classes.
    if (cls == kPageBoss)
        CollectPage(node, collector);
    else if (cls == kMultiColumnItemBoss)
        CollectTextFrame(node, collector);
    else if (IsPlacedImageClass(cls))
        CollectImage(node, collector);
    return level;
}

IDocument* SnpInspectLayoutModel::QueryDocument(IPMUnknown* node) {
    // The document is taken to be the root object of the node's database.
    const UIDRef ref = GetDocumentUIDRef(node);
    // Both parts are empty only when GetDocumentUIDRef found no database or no root.
    if (ref.GetDataBase() == nullptr && ref.GetUID() == kInvalidUID)
        return nullptr;
    InterfacePtr<IDocument> document(ref, UseDefaultIID());
    // forget hands the reference to the caller, which must release it; callers here wrap it in an
    // InterfacePtr. A root that is not a document gives null.
    return document.forget();
}

UIDRef SnpInspectLayoutModel::GetDocumentUIDRef(IPMUnknown* node) {
    const UIDRef none(nullptr, kInvalidUID);
    IDataBase* db = ::GetDataBase(node);
    if (!db)
        return none;
    const UID root = db->GetRootUID();
    if (root == kInvalidUID)
        return none;
    return UIDRef(db, root);
}

void SnpInspectLayoutModel::Indent(long level) {
    // Two blanks per level, capped: 256 levels already fill the buffer, and
    // doubling a larger level could overflow.
    const long cap = static_cast<long>(sizeof(fPadBuf)) - 1;
    // Level 4 gives eight blanks; any level above 255 gives the cap of 511, leaving the last byte
    // for the NUL; zero or less gives an empty string.
    const long blanks = level <= 0 ? 0 : (level > cap / 2 ? cap : 2 * level);
    std::memset(fPadBuf, ' ', static_cast<std::size_t>(blanks));
    fPadBuf[blanks] = '\0';
}

PMString SnpInspectLayoutModel::LookupClassName(const IDType<ClassID_tag>& classID) {
    static K2Vector<KeyValuePair<long, PMString>> gClassNameDict;
    // Filled once, on the first call; later calls search its rows one by one.
    if (gClassNameDict.empty()) {
        static const struct {
            const char* name;
            long id;
        } rows[] = {
            {"kDocBoss", 0xE01},
            {"kSpreadBoss", 0x501},
            {"kPageBoss", 0x50F},
            {"kMasterPagesBoss", 0x1401},
            {"kDocumentLayerBoss", 0x302},
            {"kSpreadLayerBoss", 0x301},
            {"kTextStoryBoss", 0x201},
            {"kPageItemBoss", 0x2C0F},
            {"kMultiColumnItemBoss", 0x263},
            {"kMultiColTextFrameImpl", 0x2CE},
            {"kFrameItemBoss", 0x227},
            {"kDrawablePageItemBoss", 0x2C10},
            {"kSplineItemBoss", 0x6201},
            {"kImageBaseItem", 0x1701},
            {"kImageItem", 0x1702},
            {"kPlacedPDFItemBoss", 0x2501},
            {"kEPSTextItemBoss", 0x660B},
            {"kDisplayListPageItemBoss", 0x6611},
            {"kEPSItem", 0x6601},
            {"kPICTItem", 0x6602},
            {"kWMFItem", 0x6603},
            {"kDCSItemBoss", 0x660F},
            {"kGroupItemBoss", 0x401},
            {"kTOPSplineItemBoss", 0xB320},
            {"kGuideItemBoss", 0x3301},
            {"kInlineBoss", 0x262},
        };
        for (const auto& row : rows)
            gClassNameDict.push_back(KeyValuePair<long, PMString>(row.id, PMString(row.name)));
    }
    const long id = static_cast<long>(classID.Get());
    for (const auto& entry : gClassNameDict) {
        if (entry.Key() == id)
            return entry.Value();
    }
    // An id the table lacks is written in hex: 0x1234 gives "0x1234"; sixteen bytes hold "0x",
    // eight digits and the NUL.
    char text[16];
    std::snprintf(text, sizeof text, "0x%x", classID.Get());
    return PMString(text);
}
