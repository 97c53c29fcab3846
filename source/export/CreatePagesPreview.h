// CreatePagesPreview: renders the page previews of a save.
//
// Run renders every page of the document's page list, in order, through the
// host's snapshots into an in-memory JPEG, and keeps one ImageData per page.
// A page that cannot be rendered ends the run; the previews made before it
// stay, nothing is reported. One object per save, on the stack of the
// responder's build; it owns the list and the snapshot of the page being
// rendered. Runs on the host's thread that delivers the save signal.
//
// Its process-wide settings live here as class statics: one copy per
// process, no lock, read and written only on the host's thread. processData
// loads them from the persistent options; the options dialog writes them too.
#pragma once

#include <vector>

#include "PMTypes.h"
#include "UIDRef.h"
#include "export/ImageData.h"

class IDocument;
class SnapshotUtils;

// The CS4 build (the one deliverable without the PDF rendition) renders into
// one fixed buffer that never grows.
#if PAGELUME_WITH_PDF
#define QEX5PRV_FIXED_PREVIEW_BUFFER 0
#else
#define QEX5PRV_FIXED_PREVIEW_BUFFER 1
#endif

class CreatePagesPreview {
public:
    CreatePagesPreview();
    // Deletes the snapshot still held, if any.
    virtual ~CreatePagesPreview();
    CreatePagesPreview(const CreatePagesPreview&) = delete;
    CreatePagesPreview& operator=(const CreatePagesPreview&) = delete;

    // Renders every page of `document` and returns the previews: element i
    // is page number i + 1. Empty for a null document or one without a page
    // list. Only the database of `documentRef` is used. The list stays valid
    // until the next Run or the end of the object. Exceptions of host calls
    // pass through; the buffer is freed on every way out.
    const std::vector<ImageData>& Run(IDocument const* document, UIDRef const& documentRef);

    // Replaces the held snapshot by a new one of `page`. kFailure, keeping the
    // old snapshot, when the page names no object; kFailure when the host
    // refuses the snapshot's memory. An exception of the snapshot's
    // constructor passes to the caller.
    ErrorCode SetPageToSnapshot(UIDRef const& page);

    // Writes the held snapshot as a JPEG into `buffer` and returns the number
    // of bytes written: 0 when the export fails (or no snapshot is held), and
    // `capacity` itself when the JPEG did not fit.
#if QEX5PRV_FIXED_PREVIEW_BUFFER
    uint32 ExportImageToJPEG(unsigned char* buffer, unsigned int& capacity);
#else
    uint32 ExportImageToJPEG(unsigned char* buffer, unsigned int capacity);
#endif

    // Deletes the held snapshot, if any.
    void CleanUp();

    // Hands the previews of the last Run over to the caller without copying
    // their texts; the object's list is empty afterwards.
    std::vector<ImageData> TakeImages();

    // Scales of every snapshot; 1.0, never changed.
    static double xScale_m;
    static double yScale_m;
    // Resolution of the page previews in dpi (option 0). 72.0 at load.
    static double desiredRes_m;
    // Whether a save builds and stores the XML description (option 1). True
    // at load.
    static bool16 doSaveXML_m;

    // Loads desiredRes_m and doSaveXML_m from options 0 and 1 of the session
    // workspace's preferences, writing "72" and "true" back, each in its own
    // workspace transaction, for an option that is missing (past the end or
    // empty). Without a workspace or preferences it changes nothing; without a
    // workspace database it sets the defaults but writes nothing.
    static void processData();

protected:
    // The previews of the last Run, in page-list order.
    std::vector<ImageData> m_images;
    // The snapshot of the page being rendered; null when none is held.
    SnapshotUtils* m_snapshot;
};
