// SnpTextModelHelper: reads and edits the text of a story and finds the
// parcels (columns) that show it. No state; callers make one on the stack
// for each use. Runs on the host's thread (the save signal's, for reading
// a frame's text).
//
// Every host interface an operation asks for is released before it returns;
// the Query operations hand the caller one reference.
//
// The members are defined by facet:
//   SnpTextModelHelper.cpp          the characters of a text range
//   SnpTextModelHelper_parcels.cpp  parcels, and whether text is left over
//   SnpTextModelHelper_edit.cpp     commands that change a story's text
#pragma once

#include <cstddef>

#include <boost/shared_ptr.hpp>

#include "InterfacePtr.h"
#include "K2Memory.h"
#include "PMTypes.h"
#include "TextRange.h"
#include "UIDRef.h"
#include "WideString.h"

class IParcel;
class ITextFrameColumn;
class ITextModel;

class SnpTextModelHelper {
public:
    SnpTextModelHelper() {}
    virtual ~SnpTextModelHelper() {}

    static void* operator new(std::size_t size) { return K2Memory::RTLCompatibleNewDelegate(size); }
    static void operator delete(void* memory) { K2Memory::RTLCompatibleDeleteDelegate(memory); }

    // The characters of `range`, each as it stands (control characters
    // included); a character outside the Basic Multilingual Plane comes out
    // once, as its surrogate pair. Empty for an invalid range.
    WideString GetWideStringFromTextRange(const InDesign::TextRange& range);

    // ---- Parcels (SnpTextModelHelper_parcels.cpp) --------------------------

    // The parcel that shows story index `index`, composing first what is out
    // of date, with a reference for the caller; null when no parcel shows it.
    IParcel* QueryParcelContaining(ITextModel* story, int32 index);
    // kTrue for a parcel without a key; otherwise the thread's overset test
    // once the parcel is composed. kFalse when the parcel's lists are
    // missing.
    bool16 IsParcelOverset(InterfacePtr<IParcel> parcel);
    // The stretch of its story that the parcel shows; invalid for a null
    // parcel or one whose lists or story are missing.
    InDesign::TextRange GetParcelTextRange(IParcel* parcel);
    // The text of GetParcelTextRange; empty for an invalid range.
    WideString GetWideStringFromParcel(IParcel* parcel);
    // kTrue when the frame of `column` stops before the end of its story
    // (composing first); kFalse for the frame that shows the story's end or
    // a column outside any thread.
    bool16 IsTextFrameOverset(InterfacePtr<ITextFrameColumn> column);
    // The text utility's overset test on the story's thread; kFalse without
    // frames or utility.
    bool16 IsStoryOverset(InterfacePtr<ITextModel> story);

    // ---- Edits (SnpTextModelHelper_edit.cpp) -------------------------------
    // Each answers the error code of the story's text command, or 1, running
    // nothing, when the story is null, the position is not within its main
    // text (0 up to the main length - 1), a length is not above 0 and below
    // the main length, or the command cannot be had.

    ErrorCode ReplaceText(ITextModel* story, int32 position, int32 length,
                          const boost::shared_ptr<WideString>& text);
    ErrorCode DeleteText(ITextModel* story, int32 position, int32 length);
    ErrorCode InsertText(ITextModel* story, int32 position,
                         const boost::shared_ptr<WideString>& text);
    // Copies `sourceLength` units from `sourceStart` of one story over
    // `targetLength` units at `targetStart` of another (0: inserts there).
    // 1, running nothing, for a missing story or a stretch that leaves its
    // story's main text.
    ErrorCode ProcessCopyStoryRangeCmd(const UIDRef& sourceStory, int32 sourceStart,
                                       int32 sourceLength, const UIDRef& targetStory,
                                       int32 targetStart, int32 targetLength);
};
