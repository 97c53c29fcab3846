// The PDF export through the host's export providers and the read-back of
// the written file.
#include "export/SnpExportDocAsPDF.h"

#if PAGELUME_WITH_PDF

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "CAlert.h"
#include "CmdUtils.h"
#include "FileUtils.h"
#include "HostIDs.h"
#include "ICommand.h"
#include "IDocument.h"
#include "IDocumentList.h"
#include "IExportProvider.h"
#include "IK2ServiceProvider.h"
#include "IK2ServiceRegistry.h"
#include "IPDFExportPrefs.h"
#include "ISelectionUtils.h"
#include "ISession.h"
#include "InterfacePtr.h"
#include "SDKFileHelper.h"
#include "UtilsBoss.h"
#include "export/_SnpRunnerExportDocAsPDF.h"

namespace {

#if PAGELUME_ID_PREFIX == 0x193000
// The test output file that the CS6 build presets for the snippet runner.
constexpr const char* kSnippetTestOutputFile = "SnippetRunnerOutput:ExportDocAsPDF.pdf";
#endif

// The resolution setting as the preferences take it: truncated toward zero
// into 32 bits. A value that does not fit (or is not a number) would make the
// conversion undefined, so it is held to the nearest end (0 for NaN).
int32 pdf_resolution_setting(double resolution) {
    // NaN is tested first because every comparison with NaN is false, so a NaN would get past both
    // range checks to an undefined cast.
    if (std::isnan(resolution)) {
        return 0;
    }
    // The int32 bounds are exact in a double, so 3.0e9 is held to 2147483647 and -3.0e9 to
    // -2147483648 instead of overflowing the cast.
    if (resolution >= static_cast<double>(std::numeric_limits<int32>::max())) {
        return std::numeric_limits<int32>::max();
    }
    if (resolution <= static_cast<double>(std::numeric_limits<int32>::min())) {
        return std::numeric_limits<int32>::min();
    }
    // Inside the range the cast truncates toward zero: 299.9 gives 299 and -1.5 gives -1.
    return static_cast<int32>(resolution);
}

// The seventeen PDF export preferences, in the order the host expects them.
void set_pdf_export_prefs(IPDFExportPrefs* prefs) {
    // The resolution is converted once and then used for all four image resolutions and all six
    // downsample settings.
    const int32 r = pdf_resolution_setting(_SnpRunnerExportDocAsPDF::desiredRes_m);
    prefs->SetExportAllPages(1);
    prefs->SetCompatibilityLevel(14);
    prefs->SetIncludeCropMarks(0);
    prefs->SetColorImageResolution(r);
    prefs->SetGrayImageResolution(r);
    prefs->SetMonoImageResolution(r);
    prefs->SetFallbackResolution(r);
    prefs->SetColorImageCompression(4);
    prefs->SetGrayImageCompression(4);
    prefs->SetMonoImageCompression(4);
    prefs->SetColorDownsampleTo(r);
    prefs->SetColorDownsampleAbove(r);
    prefs->SetGrayDownsampleTo(r);
    prefs->SetGrayDownsampleAbove(r);
    prefs->SetMonoDownsampleTo(r);
    prefs->SetMonoDownsampleAbove(r);
    prefs->SetSubsetFonts(1);
}

}  // namespace

void show_pdf_step_alert(const char* text) {
    CAlert::ModalAlert(PMString(text), PMString("OK"), kNullString, kNullString, 1, 1);
}

ErrorCode SnpExportDocAsPDF::ExportDocAsPDF(IDocument* document, const IDFile& file,
                                            const PMString& format) {
    // The checks run before any provider is queried. A null document or a file whose path text is
    // empty fails at once with an alert.
    SDKFileHelper fileHelper(file);
    if (document == nullptr || fileHelper.GetPath().IsEmpty()) {
        show_pdf_step_alert("One or more preconditions are not met - exiting");
        return kFailure;
    }

    // Whatever the host gives as the export's target goes to every provider
    // unchanged.
    InterfacePtr<ISelectionUtils> selectionUtils(
        static_cast<ISelectionUtils*>(UtilsBoss::QueryUtils(IID_ISELECTIONUTILS)));
    // Without the selection utils the target is null, and that null is passed to CanExport and
    // ExportDocument as it is.
    InterfacePtr<IPMUnknown> target(selectionUtils ? selectionUtils->QueryActiveSelection()
                                                   : nullptr);

    InterfacePtr<IK2ServiceRegistry> registry(GetExecutionContextSession(), UseDefaultIID());
    // A missing registry counts as zero providers.
    const int32 providerCount =
        registry ? registry->GetServiceProviderCount(kExportProviderService) : 0;
    if (providerCount == 0) {
        // After this alert the method does not return. The loop below does not run, so the result
        // is kFailure.
        show_pdf_step_alert("the export providers if not found");
    }

    bool16 exported = kFalse;
    // The loop stops at the first provider whose export returns. The providers after it are not
    // tried.
    for (int32 i = 0; i < providerCount && !exported; ++i) {
        InterfacePtr<IK2ServiceProvider> service(
            registry->QueryNthServiceProvider(kExportProviderService, i));
        InterfacePtr<IExportProvider> provider(service, IID_IEXPORTPROVIDER);

        // The preferences command is built and processed for every provider tried, before the
        // provider itself is checked. If the command or its preferences interface cannot be had,
        // the whole export ends with kFailure.
        InterfacePtr<ICommand> prefsCmd(CmdUtils::CreateCommand(kSetPDFExportPrefsCmdBoss));
        if (!prefsCmd) {
            show_pdf_step_alert("Failed to get setPDFExportPrefsCmd");
            return kFailure;
        }
        InterfacePtr<IPDFExportPrefs> pdfExportPrefs(prefsCmd, IID_IPDFEXPORTPREFS);
        if (!pdfExportPrefs) {
            show_pdf_step_alert("Failed to get IPDFExportPrefs/pdfExportPrefs");
            return kFailure;
        }
        set_pdf_export_prefs(pdfExportPrefs);
        CmdUtils::ProcessCommand(prefsCmd);

        // A service without an export provider interface is skipped, but its preferences command
        // has already been processed.
        if (!provider) {
            continue;
        }
        // An exception from CanExport or ExportDocument shows an alert, and the next provider is
        // tried.
        try {
            if (!provider->CanExport(document, target, format)) {
                continue;
            }
            // What ExportDocument answers is not examined. The export counts as done once the call
            // returns without throwing.
            provider->ExportDocument(file, document, target, format, 0);
            exported = kTrue;
        } catch (...) {
            show_pdf_step_alert("failed to export the document to the pdf");
        }
    }
    return exported ? kSuccess : kFailure;
}

uint32 SnpExportDocAsPDF::ExportPDFToBytesArray(unsigned char*& bytes, std::string path) {
    bytes = nullptr;
    FILE* pdfFile = std::fopen(path.c_str(), "rb");
    if (pdfFile == nullptr) {
        show_pdf_step_alert("failed to open the generated pdf-file");
        return 0;
    }
    // The -1 start value means a failed seek to the end and an ftell error (-1) both lead to the
    // same read error below.
    long size = -1;
    if (std::fseek(pdfFile, 0, SEEK_END) == 0) {
        size = std::ftell(pdfFile);
    }
    if (size < 0 || std::fseek(pdfFile, 0, SEEK_SET) != 0) {
        show_pdf_step_alert("failed to read the generated pdf-file");
        std::fclose(pdfFile);
        return 0;
    }
    // An empty file is reported but not rejected. It gets a one-byte buffer, fread of 0 bytes is
    // not short, and 0 is answered with that buffer in `bytes`, so the caller still has to free
    // it.
    if (size == 0) {
        show_pdf_step_alert("failed to read the generated pdf-file: file size is 0");
    }
    // The size is answered in 32 bits: a larger file cannot be held.
    if (static_cast<unsigned long>(size) > std::numeric_limits<uint32>::max()) {
        show_pdf_step_alert("failed to read the generated pdf-file: memory error");
        std::fclose(pdfFile);
        return 0;
    }
    const size_t length = static_cast<size_t>(size);
    // One byte at least, so that an empty file gets a buffer on every
    // platform (malloc(0) may answer null).
    bytes = static_cast<unsigned char*>(std::malloc(length > 0 ? length : 1));
    if (bytes == nullptr) {
        show_pdf_step_alert("failed to read the generated pdf-file: memory error");
        std::fclose(pdfFile);
        return 0;
    }
    // On a short read the buffer is freed and `bytes` is reset to null, so the caller gets no
    // partial data.
    if (std::fread(bytes, 1, length, pdfFile) < length) {
        show_pdf_step_alert("failed to read the generated pdf-file");
        std::free(bytes);
        bytes = nullptr;
        std::fclose(pdfFile);
        return 0;
    }
    std::fclose(pdfFile);
    return static_cast<uint32>(length);
}

// Null entries are skipped, so the list can be shorter than GetDocCount.
K2Vector<PMString> SnpExportDocAsPDF::GetDocNames(IDocumentList* documentList) {
    K2Vector<PMString> names;
    if (documentList == nullptr) {
        return names;
    }
    for (int32 i = 0; i < documentList->GetDocCount(); ++i) {
        IDocument* document = documentList->GetNthDoc(i);
        if (document == nullptr) {
            continue;
        }
        PMString name;
        document->GetName(name);
        names.push_back(name);
    }
    return names;
}

// The list of formats is built on every call. The file and format are set only when
// PAGELUME_ID_PREFIX equals 0x193000; otherwise they keep what the caller passed.
ErrorCode SnpExportDocAsPDF::ChooseSaveLocation(IDFile& file, PMString& format) {
    K2Vector<PMString> formats;
    formats.push_back(PMString(kQEX5PRVPdfInteractiveFormat));
    formats.push_back(PMString(kQEX5PRVPdfPrintFormat));
#if PAGELUME_ID_PREFIX == 0x193000
    // Index 1 is the second format pushed, the print format.
    format = formats[1];
    FileUtils::PMStringToIDFile(PMString(kSnippetTestOutputFile), file);
#endif
    return kSuccess;
}

#endif  // PAGELUME_WITH_PDF
