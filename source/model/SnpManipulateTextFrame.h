// SnpManipulateTextFrame: operations on text frames, their threads and the
// selection. No state; callers make one on the stack for each use. Runs on
// the host's thread (the save signal's, for the text that a frame shows).
//
// A frame is named by the UIDRef of its graphic frame (kSplineItemBoss); its
// column container (kMultiColumnItemBoss) is its "content". Every host
// interface an operation asks for is released before it returns.
//
// The members are defined by facet:
//   SnpManipulateTextFrame.cpp             the text that a frame shows
//   SnpManipulateTextFrame_navigation.cpp  frame identity and the thread's order
//   SnpManipulateTextFrame_threads.cpp     whether frames are or may be threaded
//   SnpManipulateTextFrame_inspect.cpp     structure checks and class names
//   SnpManipulateTextFrame_selection.cpp   the text tool and the selection
//   SnpManipulateTextFrame_commands.cpp    commands that change a document
#pragma once

#include <cstddef>

#include "IDType.h"
#include "IPMUnknown.h"
#include "IStandOff.h"
#include "InterfacePtr.h"
#include "K2Memory.h"
#include "PMString.h"
#include "PMTypes.h"
#include "TextRange.h"
#include "UIDRef.h"
#include "WideString.h"

class IDataBase;
class IMultiColumnTextFrame;
class ISelectionManager;
class ITextFrameColumn;
class ITextModel;

class SnpManipulateTextFrame {
public:
    SnpManipulateTextFrame() {}
    virtual ~SnpManipulateTextFrame() {}

    static void* operator new(std::size_t size) { return K2Memory::RTLCompatibleNewDelegate(size); }
    static void operator delete(void* memory) { K2Memory::RTLCompatibleDeleteDelegate(memory); }

    // ---- The text that a frame shows (SnpManipulateTextFrame.cpp) ---------

    // Replaces `text` by the plain text that the text frame `boss` (its column
    // container) shows, as the story holds it, and answers 0; the text may be
    // empty. Answers 1 and leaves `text` alone for a null boss or one that is
    // no text frame.
    ErrorCode InspectTextInFrame(IPMUnknown* boss, PMString& text);

    // The text of GetTextFrameTextRange; empty for an invalid range.
    WideString GetWideStringFromTextFrame(IMultiColumnTextFrame* frame);

    // The story characters that the frame shows, without the story's final
    // character; an invalid range when the frame shows none or lacks its
    // frame list or story. In the CS4 deliverable a frame whose thread's
    // composition is out of date is composed first; the others read what the
    // host holds.
    InDesign::TextRange GetTextFrameTextRange(IMultiColumnTextFrame* frame);

    // ---- Frame identity and navigation (_navigation.cpp) -------------------

    // The UID of the frame's column container; kInvalidUID for an item that
    // is no graphic frame.
    UID GetTextContentUID(const UIDRef& frame);
    // Whether the host's frame utility calls the item a text frame; kFalse
    // without that utility.
    bool16 IsTextFrame(const UIDRef& item);
    // What the frame shows (GetTextFrameTextRange of its content); invalid
    // when the item has no column container.
    InDesign::TextRange GetFrameTextRange(const UIDRef& frame);
    // The graphic frame above `column`; UIDRef::gNull when there is none.
    // For text on a path, a flag other than 1 answers the item the path
    // belongs to.
    UIDRef GetGraphicFrameRef(InterfacePtr<ITextFrameColumn> column, bool16 flag);
    // The frame before / after this one in its thread; UIDRef::gNull at the
    // thread's ends, for an unthreaded frame, or for no text frame.
    UIDRef GetPreviousGraphicFrame(const UIDRef& frame);
    UIDRef GetNextGraphicFrame(const UIDRef& frame);
    // The column that shows story index `index`, with a reference for the
    // caller; null when no parcel shows it (overset text).
    ITextFrameColumn* QueryTextFrameContaining(ITextModel* story, int32 index);

    // ---- Thread tests (_threads.cpp) ---------------------------------------

    // kTrue unless the frame is both the first and the last of its thread;
    // kFalse for no text frame.
    bool16 IsThreadedTextFrame(const UIDRef& frame);
    // kTrue when the frame is not the last of its thread; kFalse for no text
    // frame.
    bool16 CanUnthreadTextFrame(const UIDRef& frame);
    // Whether the text frame `source` may be linked to `target` (graphic
    // frames of `database`): neither story locked, and either the target's
    // story is empty or the source ends its thread and the target begins its.
    bool16 CanThreadTextFrames(IDataBase* database, UID source, UID target);

    // ---- Inspections (_inspect.cpp) ----------------------------------------

    // 0 when the frame has the shape of a text frame (one column container
    // with as many columns as its sizer says) and its story exists, else 1.
    ErrorCode InspectTextFrame(const UIDRef& frame);
    // Walks the frame's thread back to its first frame and on to its last;
    // 1 when the item is no graphic frame, else 0.
    ErrorCode InspectThreadedTextFrames(const UIDRef& frame);
    // Walks the columns of the frame's thread up to their graphic frames; 0
    // when the frame's story exists, else 1.
    ErrorCode InspectFrameList(const UIDRef& frame);
    // The name of a text class ("kMultiColumnItemBoss"), or the ID as
    // "0x%x" for any other class.
    PMString ResolveClass(ClassID classID);

    // ---- The text tool and the selection (_selection.cpp) -----------------

    // kTrue when the text tool is current or has just been made current;
    // kFalse without the tool utility, the tool or the toolbox, or when the
    // tool refuses.
    bool16 ActivateTextEditor();
    // Checks only (they select nothing): 0 when the item is a text frame,
    // the manager has the layout (respectively text) selection suite and
    // the frame's story can be had; else 1.
    ErrorCode SelectFrameDisplayingTextIndex(const UIDRef& frame, ISelectionManager* manager);
    ErrorCode SelectTextAtTextIndex(const UIDRef& frame, ISelectionManager* manager);
    // Selects the text that the frame shows, replacing the selection; 0 when
    // selected, else 1.
    ErrorCode SelectTextInFrame(const UIDRef& frame, ISelectionManager* manager);

    // ---- Commands that change a document (_commands.cpp) ------------------
    // Each answers the error code of the host command it runs last, or 1
    // when it cannot run it.

    // 1, changing nothing, when the item already has `mode`.
    ErrorCode ChangeTextWrapMode(const UIDRef& item, IStandOff::mode mode);
    // Adds `amount` to each of the frame's four insets, then lets its
    // columns fit the new insets.
    ErrorCode IncrementTextInset(const UIDRef& frame, PMReal amount);
    // Gives the frame one column more.
    ErrorCode IncrementNumberOfColumns(const UIDRef& frame);
    // Takes the frame out of its thread.
    ErrorCode UnthreadTextFrame(const UIDRef& frame);
    // Deletes the text frame; 1 for an item that is no text frame.
    ErrorCode DeleteTextFrame(const UIDRef& frame);
    // Links the text frame `source` to `target` in one command sequence; a
    // target with text first gives its text to the source's story. On
    // failure the global error code is set, so the sequence leaves the
    // document as it was.
    ErrorCode ThreadTextFrames(IDataBase* database, UID source, UID target);
    // Makes a text frame 10 points to the right of `frame`, as wide and at
    // the same height, and links `frame` to it. UIDRef::gNull when either
    // fails; the global error code is then set, so the sequence leaves no
    // unlinked frame behind.
    UIDRef CreateAndThreadTextFrame(const UIDRef& frame);
};
