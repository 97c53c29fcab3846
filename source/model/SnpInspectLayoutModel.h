// SnpInspectLayoutModel: the layout walk. It visits a document, its spreads
// with every node below them in the layout hierarchy, then its master spreads
// the same way, and fills the collector that m_pQEX5PRVPageItemCollector
// names with the spread count, the pages of the page list, and the text
// frames and placed images that lie on a collected page.
//
// The operations are class-level; an instance carries no state. The statics
// are process-wide and unlocked: one walk runs at a time, on the host thread
// that delivers the save signal.
//
// Beside the walk of a save, three report walks visit the same layout in
// other orders (geometry, document layer by layer, inline objects story by
// story). Nothing on the road of a save runs them; their only effects are
// the calls into TraceBoss and Indent, so a collector in place receives what
// they let TraceBoss collect, under the spread number it already holds.
//
// The members are defined by facet:
//   SnpInspectLayoutModel.cpp          the walk, its trace helpers and statics
//   SnpInspectLayoutModelReports.cpp   the report walks and their traces
#pragma once

#include <cstddef>

#include "IDType.h"
#include "IPMUnknown.h"
#include "K2Memory.h"
#include "PMString.h"
#include "PMTypes.h"
#include "UIDRef.h"

class IDataBase;
class IDocument;
class IGeometry;
class IHierarchy;
class ISpread;
class ITransform;
class PMMatrix;
class QEX5PRVPageItemCollector;

class SnpInspectLayoutModel {
public:
    SnpInspectLayoutModel() {}
    virtual ~SnpInspectLayoutModel() {}

    static void* operator new(std::size_t size) { return K2Memory::RTLCompatibleNewDelegate(size); }
    static void operator delete(void* memory) { K2Memory::RTLCompatibleDeleteDelegate(memory); }

    // The collector of the save in progress; null outside a save, and then
    // the walk collects nothing. The save responder sets and clears it; the
    // walk never changes it.
    static QEX5PRVPageItemCollector* m_pQEX5PRVPageItemCollector;

    // The walk of the document that `documentRef` names. Nothing is visited
    // when the reference names no document.
    void ReportDocumentByHierarchy(const UIDRef& documentRef);
    // The same walk.
    void ReportDocument(const UIDRef& documentRef);
    // Hands every node strictly below `node` to `visitor`, depth first, each
    // node before its children, children in index order.
    void TraverseIHierarchy(IHierarchy* node, void (*visitor)(IHierarchy*));

    // Every spread and master spread with the geometry and transform of
    // every node below it.
    void ReportDocumentGeometry(const UIDRef& documentRef);
    // Every spread and master spread layer by layer.
    void ReportDocumentByDocumentLayer(const UIDRef& documentRef);
    // Every story with the inline objects anchored in its text.
    void ReportDocumentByHierarchyOfInlines(const UIDRef& documentRef);
    // The spread's pages, then for every document layer but the first its
    // content and its guides.
    void InspectSpreadByDocumentLayer(ISpread* spread);
    // The story's text model, then each inline object it owns with every
    // node below it handed to `visitor`.
    void InspectStoryInlines(const UIDRef& storyRef, void (*visitor)(IHierarchy*));
    // The geometry of a spread or master spread.
    void TraceSpreadGeometry(const UIDRef& spreadRef);

    // The visitor of the walk: TraceBoss on the node.
    static void TraceNode(IHierarchy* node);
    // Visitor: a node with a geometry gets TraceGeometry, and TraceTransform
    // when it has a transform; others get nothing.
    static void TraceNodeGeometryAndTransform(IHierarchy* node);
    // Visitor: TraceBoss on the node, and a look at a page's master.
    static void TracePageNode(IHierarchy* node);
    static void TraceGeometry(IGeometry* geometry);
    // The name of the spread layer that holds the node ("NoLayer" when
    // none); the label is not read.
    static void TraceLayerName(char* label, IHierarchy* node);
    static void TraceTransform(ITransform* transform);
    // Writes nothing.
    void TracePMMatrix(const char* label, const PMMatrix& matrix);
    // TraceBoss on the object that `uid` names in `db` (null when none).
    static int32 TraceBoss(IDataBase* db, const UID& uid);
    // Collects the node (any interface of it, or null) into the collector
    // when it is a page of the page list, a text frame or a placed image on a
    // collected page, and answers the node's level in the hierarchy (0 for
    // null or the document).
    static int32 TraceBoss(IPMUnknown* node);
    // The document that holds the node, with a reference for the caller;
    // null when there is none.
    static IDocument* QueryDocument(IPMUnknown* node);
    // (database, root UID) of the node's document; (nil, kInvalidUID) when
    // the node lives in no database or the database has no root.
    static UIDRef GetDocumentUIDRef(IPMUnknown* node);
    // Fills fPadBuf with two blanks per level, at most 511.
    static void Indent(long level);
    // The host's name of a layout class, or the ID as "0x%x".
    static PMString LookupClassName(const IDType<ClassID_tag>& classID);

    // The indentation of the trace (which is written nowhere).
    static char fPadBuf[512];
};
