// SnpExportDocAsPDF: the export of a document to PDF through the host's
// export providers, and the read-back of the written file. No state; one
// object per use, on the stack. Host thread only. Every failure is reported
// by a modal alert with one "OK" button.
#pragma once

#include <string>

#include "IDFile.h"
#include "K2Vector.h"
#include "PMString.h"
#include "PMTypes.h"

#if PAGELUME_WITH_PDF

class IDocument;
class IDocumentList;

// The formats of the host's PDF export.
#define kQEX5PRVPdfPrintFormat "Adobe PDF (Print)"
#define kQEX5PRVPdfInteractiveFormat "Adobe PDF (Interactive)"

// Shows `text` in a modal alert with the one button "OK" and waits for it.
void show_pdf_step_alert(const char* text);

class SnpExportDocAsPDF {
public:
    SnpExportDocAsPDF() = default;
    virtual ~SnpExportDocAsPDF() = default;

    // Has the first export provider that can write `document` in `format`
    // write it to `file`, after setting the PDF export preferences for each
    // provider tried. kSuccess when a provider's export returned, kFailure
    // otherwise (no document, a file without a path text, no provider, no
    // preferences command, every provider refusing or throwing).
    ErrorCode ExportDocAsPDF(IDocument* document, const IDFile& file, const PMString& format);

    // Reads the whole file at the POSIX `path` into a new buffer (malloc),
    // which `bytes` receives and the caller frees with free. Answers the
    // number of bytes read; 0 with `bytes` null when the file cannot be
    // opened or read, is larger than 4 GiB - 1, or the buffer cannot be had.
    // REQUIRES: `bytes` is null.
    uint32 ExportPDFToBytesArray(unsigned char*& bytes, std::string path);

    // The names of the open documents in list order (empty for a null list).
    K2Vector<PMString> GetDocNames(IDocumentList* documentList);
    // Offers the two PDF formats; the CS6 build also presets the print
    // format and a test output file in the host's home folder. kSuccess.
    ErrorCode ChooseSaveLocation(IDFile& file, PMString& format);
};

#endif  // PAGELUME_WITH_PDF
