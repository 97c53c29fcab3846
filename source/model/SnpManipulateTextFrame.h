// SnpManipulateTextFrame: operations on text frames. No state; callers make
// one on the stack for each use. Runs on the host thread that delivers the
// save signal.
//
// The members are defined by facet:
//   SnpManipulateTextFrame.cpp   the text that a frame shows
#pragma once

#include <cstddef>

#include "IPMUnknown.h"
#include "K2Memory.h"
#include "PMString.h"
#include "PMTypes.h"
#include "TextRange.h"
#include "WideString.h"

class IMultiColumnTextFrame;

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
};
