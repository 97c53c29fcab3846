// _SnpRunnerExportDocAsPDF: the PDF rendition step of a save, and a snippet
// ("ExportDocAsPDF") that a snippet runner could list. Only deliverables with
// the PDF rendition have it.
//
// Work exports the document through the host's export providers to the
// temporary PDF file (PAGELUME_TEMP_PDF_PATH, a host path text; the file is
// never deleted), reads the file back and answers its Base64 text. From the
// export to the end of the read-back it holds the lock on the file's folder
// (FolderLock), so concurrent saves in other processes take turns. Every
// failure is reported by a modal alert and yields an empty text; the save
// goes on. The static instance registers the snippet while the library
// loads; the instance a save makes registers nothing more.
//
// Its process-wide settings live here as class statics: one copy per
// process, no lock, read and written only on the host's thread. processData
// loads them from the persistent options; the options dialog writes them too.
#pragma once

#include <string>

#include "PMTypes.h"

#if PAGELUME_WITH_PDF

#include "export/PdfData.h"
#include "model/SnpRunnable.h"

class IDocument;

#ifndef PAGELUME_TEMP_PDF_PATH
#error "PAGELUME_TEMP_PDF_PATH must name the deliverable's temporary PDF file"
#endif

class _SnpRunnerExportDocAsPDF : public SnpRunnable {
public:
    // Registers the snippet "ExportDocAsPDF" (the first instance only).
    _SnpRunnerExportDocAsPDF();
    ~_SnpRunnerExportDocAsPDF() override;

    // Snippet operations; nothing in the plug-in calls them.
    bool16 CanRun(ISnpRunnableContext* runnableContext) override;
    ErrorCode Run(ISnpRunnableContext* runnableContext) override;
    bool16 CanLoad() const override;
    ErrorCode SetupContext(ISnpRunnableContext* runnableContext) override;
    int32 GetContext() override;

    // The PDF rendition of `document`: empty, without touching any file,
    // while generateAsPdf_m is off; else the Base64 text of the temporary
    // PDF the export wrote, or empty after the alerts of a failure. Waits
    // while another process's PDF step holds the temporary file's folder.
    PdfData Work(IDocument* document);

    // Resolution of the PDF rendition in dpi (option 0). 72.0 at load.
    static double desiredRes_m;
    // Whether a save also builds the PDF rendition (option 2). False at load.
    static bool16 generateAsPdf_m;

    // Loads desiredRes_m and generateAsPdf_m from options 0 and 2 of the
    // session workspace's preferences, writing "72" and "false" back, each in
    // its own workspace transaction, for an option that is missing (past the
    // end or empty). A missing option 2 is appended, so this runs after
    // CreatePagesPreview::processData. Without a workspace or preferences it
    // changes nothing; without a workspace database it sets the defaults but
    // writes nothing.
    static void processData();
};

// The snippet, built while the library loads.
extern _SnpRunnerExportDocAsPDF instance_SnpRunnerExportDocAsPDF;

// Makes and destroys one snippet, so that the linker keeps the class.
void ReferenceSnp_SnpRunnerExportDocAsPDF();

// The POSIX path of a host path text: everything before the first colon
// (the volume) is dropped, then every colon becomes a slash. A text without
// a colon is answered unchanged.
std::string convert_host_path_to_posix(const std::string& hostPath);

#endif  // PAGELUME_WITH_PDF
