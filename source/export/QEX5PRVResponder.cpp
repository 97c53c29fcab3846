// The responder's construction, its handling of the document signals and
// the guard cycle around the work of a save.
#include "export/QEX5PRVResponder.h"
#include "export/QEX5PRVTransactionScope.h"

#include <sys/stat.h>

#include <cstdio>
#include <new>

#include "AcquireWaitCursor.h"
#include "BossUtils.h"
#include "HostIDs.h"
#include "IDataBase.h"
#include "IGeometryUtils.h"
#include "ISignalMgr.h"
#include "ISpreadList.h"
#include "InterfaceFactory.h"
#include "UtilsBoss.h"
#include "export/CreatePagesPreview.h"
#include "export/QEX5PRVPreferencesAccess.h"
#include "model/QEX5PRVPageItemCollector.h"
#include "model/SnpInspectLayoutModel.h"
#include "shell/QEX5PRVActionComponent.h"
#include "shell/QEX5PRVID.h"
#if PAGELUME_WITH_PDF
#include "export/_SnpRunnerExportDocAsPDF.h"
#endif

namespace {

// Save, save as and save a copy all lead to the description build. Any other service only runs the
// guard cycle in Respond.
bool IsAfterSaveService(ServiceID service) {
    return service == kAfterSaveDocSignalResponderService ||
           service == kAfterSaveAsDocSignalResponderService ||
           service == kAfterSaveACopyDocSignalResponderService;
}

// Deletes the collector of a save and clears the pointer that published it.
void DeleteCollector() {
    if (SnpInspectLayoutModel::m_pQEX5PRVPageItemCollector != nullptr) {
        delete SnpInspectLayoutModel::m_pQEX5PRVPageItemCollector;
        SnpInspectLayoutModel::m_pQEX5PRVPageItemCollector = nullptr;
    }
}

}  // namespace

// The guard starts set, so the first Respond passes its wait at once.
QEX5PRVResponder::QEX5PRVResponder(IPMUnknown* boss) : CResponder(boss), m_event(false, true) {
    CreatePagesPreview::processData();
#if PAGELUME_WITH_PDF
    _SnpRunnerExportDocAsPDF::processData();
#endif
}

QEX5PRVResponder::~QEX5PRVResponder() {}

void QEX5PRVResponder::Respond(ISignalMgr* signalMgr) {
    if (signalMgr == nullptr)
        return;
    const ServiceID service = signalMgr->GetServiceID();
    // Opening a document only adds the shortcut and returns before the wait, so it never takes the
    // guard and never touches the collector.
    if (service == kAfterOpenDocSignalResponderService) {
        QEX5PRVActionComponent::add_shortcut();
        return;
    }

    AcquireWaitCursor waitCursor;
    // Waiting and then clearing the guard lets each Respond do its work alone. The matching set()
    // comes last, after the collector is deleted.
    m_event.wait(OSEvent::kInfinite);
    m_event.reset();
    // No exception may leave: the guard must be set again and the collector
    // gone, or the next signal would wait for ever or find a stale model.
    try {
        if (IsAfterSaveService(service)) {
            // A collector that is already published is reused rather than replaced. The layout
            // walk of the build reads it through this same static pointer.
            if (SnpInspectLayoutModel::m_pQEX5PRVPageItemCollector == nullptr) {
                SnpInspectLayoutModel::m_pQEX5PRVPageItemCollector = new QEX5PRVPageItemCollector();
            }
            HandleAfterSaveDocSignal(signalMgr);
        }
    } catch (...) {
        // The save goes on without its description; nothing is reported.
    }
    // Runs for every service that reaches the guard, including those that never made a collector,
    // so no collector outlives one signal.
    DeleteCollector();
    m_event.set();
}

void QEX5PRVResponder::HandleAfterSaveDocSignal(ISignalMgr* signalMgr) {
    if (signalMgr == nullptr)
        return;
    InterfacePtr<IDocumentSignalData> data(signalMgr, UseDefaultIID());
    if (!data)
        return;
    const UIDRef documentRef = data->GetDocument();

    // With the XML switch off or save-without-preview running, no build happens here.
    // InsertStreamToXMP then only removes the pieces of the earlier save and stores nothing.
    if (CreatePagesPreview::doSaveXML_m != 0 && !QEX5PRVActionComponent::m_save_wo_preview) {
        PrepareDataInMemBytes(documentRef);
    }
    // A separate query on the same reference, so the stored XMP is brought up to date even when no
    // build ran.
    InterfacePtr<IDocument> document(documentRef, UseDefaultIID());
    if (document) {
        InsertStreamToXMP(document);
    }
}

void QEX5PRVResponder::PrepareDataInMemBytes(UIDRef const& documentRef) {
    InterfacePtr<IDocument> document(documentRef, UseDefaultIID());
    if (!document)
        return;
    m_xmlData.clear();
    // The scope holds a transaction on the document's database while WriteToStream runs;
    // WriteToStream begins its own nested one inside it.
    QEX5PRVTransactionScope transaction(::GetDataBase(document));
    WriteToStream(documentRef, document, m_xmlData);
}

// ---- Operations that nothing on the road of a save calls -----------------------

bool QEX5PRVResponder::IsSaveXML() {
    InterfacePtr<IQEX5PRVPreferences> prefs(query_workspace_preferences());
    if (!prefs)
        return false;
    const PMString option = prefs->GetNthOption(kQEX5PRVSaveXMLOption);
    if (option.IsEmpty()) {
        // An empty option 1 counts as on and is written back as "true" in its own transaction.
        add_option_in_transaction(prefs, PMString(kQEX5PRVDefaultSaveXML), kQEX5PRVSaveXMLOption);
        return true;
    }
    return option == PMString("true");
}

ErrorCode QEX5PRVResponder::GetSpreadPBBounds(IDocument const* document, K2Vector<PMRect>& bounds) {
    if (document == nullptr)
        return kFailure;
    InterfacePtr<ISpreadList> spreads(document, UseDefaultIID());
    if (!spreads)
        return kFailure;
    InterfacePtr<IGeometryUtils> geometry(
        static_cast<IGeometryUtils*>(UtilsBoss::QueryUtils(IID_IGEOMETRYUTILS)));
    IDataBase* db = ::GetDataBase(document);
    for (int32 i = 0; i < spreads->GetSpreadCount(); ++i) {
        const UIDRef spread(db, spreads->GetNthSpreadUID(i));
        // Without the geometry utility each spread still adds one empty rectangle, so bounds grows
        // by exactly the spread count.
        bounds.push_back(geometry ? geometry->GetPasteboardBounds(spread, PMMatrix()) : PMRect());
    }
    return kSuccess;
}

void QEX5PRVResponder::BeforeCloseDocSignal(ISignalMgr* signalMgr) {
    if (signalMgr == nullptr)
        return;
    InterfacePtr<IDocumentSignalData> data(signalMgr, UseDefaultIID());
    if (!data)
        return;
    InterfacePtr<IDocument> document(data->GetDocument(), UseDefaultIID());
    if (!document)
        return;
    const PMString path = document->GetFilePath();
    if (path.IsEmpty())
        return;
    struct stat info {};
    if (::stat(path.GetPlatformString().c_str(), &info) != 0)
        return;
    m_strClosingNameW = path;
    m_strClosingDoc.assign(path.Units().begin(), path.Units().end());
    // The file's inode, cut to 32 bits, is the key that AfterCloseDocSignal looks up in
    // m_mapDocsMeta.
    m_strClosingHandle = static_cast<uint32>(info.st_ino);
}

void QEX5PRVResponder::AfterCloseDocSignal(ISignalMgr*) {
    auto entry = m_mapDocsMeta.find(m_strClosingHandle);
    if (entry == m_mapDocsMeta.end())
        return;
    if (!entry->second.empty()) {
        // Opening with "wb" replaces the whole file at the recorded path with the kept bytes.
        if (std::FILE* file = std::fopen(m_strClosingNameW.GetPlatformString().c_str(), "wb")) {
            std::fwrite(entry->second.data(), 1, entry->second.size(), file);
            std::fflush(file);
            std::fclose(file);
        }
    }
    // The entry is dropped whether or not it was written, so an empty text is forgotten too.
    m_mapDocsMeta.erase(entry);
}

// ---- Factory record --------------------------------------------------------------

IPMUnknown* CreatekQEX5PRVResponderImpl_(void* memory, IPMUnknown* boss) {
    // Constructs the responder in place in the memory passed in; null memory gives null.
    return memory ? new (memory) QEX5PRVResponder(boss) : nullptr;
}

void DestroykQEX5PRVResponderImpl_(IPMUnknown* object) {
    // The responder's destructor is called directly, not through the table.
    static_cast<QEX5PRVResponder*>(object)->QEX5PRVResponder::~QEX5PRVResponder();
}

// The number of bytes that the placement new in the create function fills.
std::size_t SizeOfkQEX5PRVResponderImpl_() {
    return sizeof(QEX5PRVResponder);
}

// Registers the create, destroy and size functions under kQEX5PRVResponderImpl during static
// initialisation; the getter below returns this one record.
static InterfaceFactory gkQEX5PRVResponderImpl_Factory(kQEX5PRVResponderImpl,
                                                       CreatekQEX5PRVResponderImpl_,
                                                       DestroykQEX5PRVResponderImpl_,
                                                       SizeOfkQEX5PRVResponderImpl_, nullptr, 0, 0);

const InterfaceFactory* GetkQEX5PRVResponderImpl_InterfaceFactory() {
    return &gkQEX5PRVResponderImpl_Factory;
}
