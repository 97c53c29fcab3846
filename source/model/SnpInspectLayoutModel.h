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
// The members are defined by facet:
//   SnpInspectLayoutModel.cpp   the walk, its trace helpers and statics
#pragma once

#include <cstddef>

#include "IDType.h"
#include "IPMUnknown.h"
#include "K2Memory.h"
#include "PMString.h"
#include "PMTypes.h"
#include "UIDRef.h"

class IDocument;
class IHierarchy;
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

    // The visitor of the walk: TraceBoss on the node.
    static void TraceNode(IHierarchy* node);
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
