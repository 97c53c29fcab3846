// QEX5PRVResponder: the plug-in's answer to the host's document signals.
// Every save of a document has the document's description built (page
// previews, the optional PDF rendition, the descriptive metadata and the
// layout) as one UTF-8 text, the lumaInfo envelope, and stored in the
// document's own XMP, cut into numbered properties.
//
// The host creates the responder through its factory record and calls
// Respond on its own thread, inside the delivery of a signal; everything
// below runs there, synchronously, under the responder's guard.
//
// The members are defined by facet:
//   QEX5PRVResponder.cpp               construction, signals, the guard
//   QEX5PRVResponder_build.cpp         the whole build (WriteToStream)
//   QEX5PRVResponder_description.cpp   the layout part (ExtractXMLData)
//   QEX5PRVResponder_metadata.cpp      the envelope and the metadata part
//   QEX5PRVResponder_storage.cpp       storage in the document's XMP
#pragma once

#include <map>
#include <string>
#include <vector>

#include "IDocument.h"
#include "IMetaDataAccess.h"
#include "IResponder.h"
#include "InterfacePtr.h"
#include "K2Vector.h"
#include "PMRect.h"
#include "PMString.h"
#include "UIDRef.h"
#include "export/ImageData.h"
#include "export/OSEvent.h"
#include "model/_SnpRunnerInspectLayoutModel.h"

class ISignalMgr;
class PdfData;

class QEX5PRVResponder : public CResponder {
public:
    // Loads the process-wide settings from the persistent options.
    explicit QEX5PRVResponder(IPMUnknown* boss);
    virtual ~QEX5PRVResponder();

    void Respond(ISignalMgr* signalMgr) override;

    // The work of one after-save signal: builds the description (when the XML
    // switch is on and the save-without-preview action is not running) and
    // always brings the document's stored description up to date.
    void HandleAfterSaveDocSignal(ISignalMgr* signalMgr);
    // Clears m_xmlData and builds the description of the document into it,
    // inside a transaction on the document's database.
    void PrepareDataInMemBytes(UIDRef const& documentRef);

    // ---- The build, the envelope and the metadata part (_build.cpp,
    //      _metadata.cpp) ----------------------------------------------------

    // Builds the whole description of `document` (previews, PDF rendition,
    // metadata part, layout part, envelope) and appends it to `out`. False,
    // with nothing appended, for a null document, a document without a spread
    // list or without spreads, a host without the geometry utility, and when
    // the nested transaction on the document's database cannot begin. The
    // transaction it begins is ended on every way out, exceptions included.
    bool WriteToStream(UIDRef const& documentRef, InterfacePtr<IDocument>& document,
                       std::string& out);

    // The decimal text of the number that `text` holds plus `add`.
    PMString AddSizeBy(PMString const& text, long add);

    // The metadata part: the elements Title, Topic, Author, SearchDescription
    // and SourceApplication, always all five, each value escaped for XML
    // (an empty line when the object's metadata does not hold it).
    PMString ExtractMetaData(IPMUnknown* object);

    // One value of the object's XMP: with a namespace and a path, the value of
    // the second node that the iteration over that property yields (of the
    // first when it yields only one); with either empty, the value of the last
    // node of the whole metadata. Empty when the object, its metadata or the
    // node is missing.
    PMString MetaDataInspectNode(IPMUnknown* object, PMString const& nameSpace,
                                 PMString const& path,
                                 IMetaDataAccess::IteratorOptions const& options);

    // ---- The layout part (_description.cpp) -------------------------------

    // Runs the layout walk into the collector of the save in progress, then
    // writes the document's size, the PDF element (when the PDF rendition is
    // on), and a Spreads element with every spread and its pages, each page
    // with the JPEG element of its preview (element pn - 1 of `previews`, when
    // there is one). Every spread carries the size of `firstSpreadBounds`.
    // Empty when the collector holds no page 1.
#if PAGELUME_WITH_PDF
    PMString ExtractXMLData(InterfacePtr<IDocument>& document,
                            std::vector<ImageData> const& previews, PMRect const& firstSpreadBounds,
                            PdfData pdf);
#else
    PMString ExtractXMLData(InterfacePtr<IDocument>& document,
                            std::vector<ImageData> const& previews,
                            PMRect const& firstSpreadBounds);
#endif

    // The same layout part, appended to `out` as UTF-8 (the bytes that
    // convert_pm_to_strutf makes of ExtractXMLData's text) without a detour
    // through host text. Each payload is let go as soon as it stands in
    // `out`: the previews' Base64 texts (sizes and list stay) and the PDF's.
#if PAGELUME_WITH_PDF
    void AppendXMLData(InterfacePtr<IDocument>& document, std::vector<ImageData>& previews,
                       PMRect const& firstSpreadBounds, PdfData& pdf, std::string& out);
#else
    void AppendXMLData(InterfacePtr<IDocument>& document, std::vector<ImageData>& previews,
                       PMRect const& firstSpreadBounds, std::string& out);
#endif

    // ---- Storage in the document's XMP (_storage.cpp) ---------------------

    // Removes the pieces that an earlier save stored ("lumaInfo1" upward, up
    // to the first missing number) and, when the XML switch is on and the
    // save-without-preview action is not running, stores m_xmlData in pieces
    // of at most kLumaInfoPieceBytes bytes, each ending on a whole UTF-8
    // character. All inside one transaction on the document's database.
    // False, touching nothing, for a null document or one without metadata.
    bool InsertStreamToXMP(InterfacePtr<IDocument>& document);

    // Where the description is stored: the plug-in's own XMP namespace (one
    // fixed URI for writing and reading), its prefix, and the names of the
    // numbered properties, "lumaInfo1" upward.
    static constexpr const char* kLumaInfoNamespaceURI = "http://ns.pagelume.invalid/lumaInfo/1.0/";
    static constexpr const char* kLumaInfoPrefix = "vyk";
    static constexpr const char* kLumaInfoPropertyFormat = "lumaInfo%d";
    // The largest piece of the description that one property holds.
    static constexpr size_t kLumaInfoPieceBytes = 30000;
    // Removal never looks past this property number.
    static constexpr int32 kLumaInfoMaxPieces = 100000;

    // ---- Operations that nothing on the road of a save calls (.cpp) --------

    // Option 1 of the persistent options, writing "true" when it is empty.
    bool IsSaveXML();
    // Appends the pasteboard bounds of every spread; 1 without a document or
    // spread list, else 0.
    ErrorCode GetSpreadPBBounds(IDocument const* document, K2Vector<PMRect>& bounds);
    // Records the path and file node of the document being closed.
    void BeforeCloseDocSignal(ISignalMgr* signalMgr);
    // Writes the text kept for the closed document, if any, and forgets it.
    void AfterCloseDocSignal(ISignalMgr* signalMgr);

    // The layout walk of a save runs through this instance.
    static _SnpRunnerInspectLayoutModel instance_SnpRunnerInspectLayoutModel;
    // Texts kept per file node for closing documents (nothing fills it).
    static std::map<uint32, std::string> m_mapDocsMeta;
    static std::wstring m_strClosingDoc;
    static PMString m_strClosingNameW;
    static uint32 m_strClosingHandle;

    // The guard around the work of Respond: automatic reset, created set.
    OSEvent m_event;
    // The UTF-8 text of the description built by the save in progress.
    std::string m_xmlData;
};
