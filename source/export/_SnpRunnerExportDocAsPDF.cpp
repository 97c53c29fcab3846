// The PDF step of a save (Work) and the snippet around it.
#include "export/_SnpRunnerExportDocAsPDF.h"

#if PAGELUME_WITH_PDF

#include <cstdlib>

#include "HostIDs.h"
#include "IDocument.h"
#include "IDocumentList.h"
#include "ISession.h"
#include "InterfacePtr.h"
#include "MLocaleSetting.h"
#include "SDKFileHelper.h"
#include "UtilsBoss.h"
#include "export/Base64.h"
#include "export/FolderLock.h"
#include "export/SnpExportDocAsPDF.h"
#include "model/SnipRunLog.h"

namespace {

// Locale feature sets (high byte of the first field) the snippet does not
// load under.
constexpr uint16 kJapaneseFeatureSet = 2;
// The feature set value that CanLoad refuses along with the Japanese one.
constexpr uint16 kAnyFeatureSet = 0xFF;
// The value GetContext answers.
constexpr int32 kExportDocAsPDFContext = 7;

// A null session or application yields an empty interface pointer, which the callers test before
// use.
InterfacePtr<IDocumentList> query_document_list() {
    ISession* session = GetExecutionContextSession();
    InterfacePtr<IApplication> application(session ? session->QueryApplication() : nullptr);
    return InterfacePtr<IDocumentList>(application, UseDefaultIID());
}

}  // namespace

// A static instance built when the library loads.
_SnpRunnerExportDocAsPDF instance_SnpRunnerExportDocAsPDF;

_SnpRunnerExportDocAsPDF::_SnpRunnerExportDocAsPDF() : SnpRunnable("ExportDocAsPDF") {
    SetDescription("Exports a document to PDF");
    SetPreconditions("At least one document must be open");
    SetCategories("sdk_snippet, sdk_architecture");
}

_SnpRunnerExportDocAsPDF::~_SnpRunnerExportDocAsPDF() = default;

// Drops the volume name and turns the remaining colons into slashes. "Vol:tmp:out.pdf" becomes
// ":tmp:out.pdf" after substr, then "/tmp/out.pdf". A path without any colon is returned
// unchanged.
std::string convert_host_path_to_posix(const std::string& hostPath) {
    const std::string::size_type volumeEnd = hostPath.find(':');
    if (volumeEnd == std::string::npos) {
        return hostPath;
    }
    std::string posix = hostPath.substr(volumeEnd);
    for (char& c : posix) {
        if (c == ':') {
            c = '/';
        }
    }
    return posix;
}

// With generateAsPdf_m off, an empty PdfData is answered and nothing is exported.
PdfData _SnpRunnerExportDocAsPDF::Work(IDocument* document) {
    PdfData result;
    if (!generateAsPdf_m) {
        return result;
    }

    SDKFileHelper fileHelper{PMString(PAGELUME_TEMP_PDF_PATH)};
    const IDFile pdfFile = fileHelper.GetIDFile();
    const PMString format(kQEX5PRVPdfPrintFormat);

    const std::string posixPath =
        convert_host_path_to_posix(fileHelper.GetPath().GetPlatformString());

    SnpExportDocAsPDF exporter;
    unsigned char* bytes = nullptr;
    uint32 size = 0;
    {
        // Every save of every document, in every host process of the user,
        // exports to this one file and reads it back: an export of another
        // save landing in between would hand this document that one's PDF.
        // The lock on the file's folder keeps the file this save's own from
        // the export to the end of the read-back.
        FolderLock temporaryFileLock(posixPath);
        // Returning here leaves the block, which ends the lock's scope. ExportDocAsPDF has already
        // shown its own alert, so a second one follows.
        if (exporter.ExportDocAsPDF(document, pdfFile, format) == kFailure) {
            show_pdf_step_alert("failed to export the document to the pdf");
            return result;
        }
        // The read-back stays inside the block so that the file read is the one this export wrote.
        size = exporter.ExportPDFToBytesArray(bytes, posixPath);
    }
    // The save carries on after this alert, and m_base64 ends up empty.
    if (bytes == nullptr || size == 0) {
        show_pdf_step_alert("bytearray is empty or null");
    }
    std::string text;
    // The guard keeps the one-byte buffer that an empty file gets from being encoded.
    if (size > 0) {
        base64_encode(bytes, size, text);
    }
    if (text.empty()) {
        show_pdf_step_alert("base64 bytearray is empty");
    }
    result.m_base64 = text;
    // The buffer is freed on every path past the lock, including the one-byte buffer of an empty
    // file. free(nullptr) does nothing.
    std::free(bytes);
    return result;
}

bool16 _SnpRunnerExportDocAsPDF::CanRun(ISnpRunnableContext* runnableContext) {
    InterfacePtr<IDocumentList> documentList = query_document_list();
    return documentList && documentList->GetDocCount() > 0 ? kTrue : kFalse;
}

ErrorCode _SnpRunnerExportDocAsPDF::Run(ISnpRunnableContext* runnableContext) {
    InterfacePtr<IDocumentList> documentList = query_document_list();
    if (!documentList || documentList->GetDocCount() == 0) {
        SNIPLOG(
            "There is no document open. You must first open a document before running this "
            "snippet.");
        return kCancel;
    }
    SnpExportDocAsPDF exporter;
    InterfacePtr<ISnpRunnerChoiceUtils> choiceUtils(static_cast<ISnpRunnerChoiceUtils*>(
        UtilsBoss::QueryUtils(ISnpRunnerChoiceUtils::kDefaultIID)));
    // Without the choice utilities the choice is -1, which cancels the run below.
    const int32 choice =
        choiceUtils ? choiceUtils->AskForChoice(PMString("Which document do you want to export?"),
                                                exporter.GetDocNames(documentList), 0)
                    : -1;
    // The chosen index goes straight to GetNthDoc. GetDocNames skips null documents, so the names
    // offered can be fewer than GetDocCount.
    IDocument* document = choice >= 0 ? documentList->GetNthDoc(choice) : nullptr;
    if (document == nullptr) {
        return kCancel;
    }

    IDFile file;
    PMString format;
    // The answer is not checked; ChooseSaveLocation always returns kSuccess.
    exporter.ChooseSaveLocation(file, format);
    const ErrorCode status = exporter.ExportDocAsPDF(document, file, format);
    if (status == kSuccess) {
        SNIPLOG("Successfully exported document to \"%s\".",
                SDKFileHelper(file).GetPath().GetPlatformString().c_str());
    } else {
        SNIPLOG("ExportDocAsPDF failed!");
    }
    return status;
}

bool16 _SnpRunnerExportDocAsPDF::CanLoad() const {
    // The high byte of the feature set is compared. For example, 0x0201 >> 8 gives 2, the Japanese
    // set, so the snippet does not load.
    const uint16 featureSet = MLocaleSetting::GetLocale().GetFeatureSet() >> 8;
    return featureSet == kJapaneseFeatureSet || featureSet == kAnyFeatureSet ? kFalse : kTrue;
}

ErrorCode _SnpRunnerExportDocAsPDF::SetupContext(ISnpRunnableContext* runnableContext) {
    return kSuccess;
}

int32 _SnpRunnerExportDocAsPDF::GetContext() {
    return kExportDocAsPDFContext;
}

// Only constructs a local instance, which is destroyed on return.
void ReferenceSnp_SnpRunnerExportDocAsPDF() {
    _SnpRunnerExportDocAsPDF instance;
}

#endif  // PAGELUME_WITH_PDF
