// The build of the whole description: page previews, the PDF rendition, the
// metadata part, the layout part, and the envelope around them.
#include "BossUtils.h"
#include "IDataBase.h"
#include "IGeometryUtils.h"
#include "ISpreadList.h"
#include "InterfacePtr.h"
#include "UtilsBoss.h"
#include "export/CreatePagesPreview.h"
#include "export/LumaInfoEnvelope.h"
#include "export/QEX5PRVResponder.h"
#include "export/QEX5PRVTransactionScope.h"

#if PAGELUME_WITH_PDF
#include "export/PdfData.h"
#include "export/_SnpRunnerExportDocAsPDF.h"
#endif

bool QEX5PRVResponder::WriteToStream(UIDRef const& documentRef, InterfacePtr<IDocument>& document,
                                     std::string& out) {
    if (!document) {
        return false;
    }
    InterfacePtr<ISpreadList> spreadList(document, UseDefaultIID());
    if (!spreadList || spreadList->GetSpreadCount() <= 0) {
        return false;
    }
    IDataBase* db = ::GetDataBase(document);
    InterfacePtr<IGeometryUtils> geometryUtils(
        static_cast<IGeometryUtils*>(UtilsBoss::QueryUtils(IID_IGEOMETRYUTILS)));
    if (db == nullptr || !geometryUtils) {
        return false;
    }
    // Every spread of the layout part carries the first spread's size.
    const PMRect firstSpreadBounds =
        geometryUtils->GetPasteboardBounds(UIDRef(db, spreadList->GetNthSpreadUID(0)), PMMatrix());

    CreatePagesPreview pagesPreview;
    pagesPreview.Run(document, documentRef);
    // The build owns the previews from here and lets each go once it is
    // written into the description.
    std::vector<ImageData> previews = pagesPreview.TakeImages();
#if PAGELUME_WITH_PDF
    _SnpRunnerExportDocAsPDF pdfStep;
    PdfData pdf = pdfStep.Work(document);
#endif

    QEX5PRVTransactionScope transaction(db);
    if (!transaction.Begun()) {
        return false;
    }
    const PMString metadataPart = ExtractMetaData(document);
    // The layout part is written straight into `out`, then wrapped.
    const size_t layoutStart = out.size();
#if PAGELUME_WITH_PDF
    AppendXMLData(document, previews, firstSpreadBounds, pdf, out);
#else
    AppendXMLData(document, previews, firstSpreadBounds, out);
#endif
    wrap_lumainfo_envelope(metadataPart, out, layoutStart);
    return true;
}
