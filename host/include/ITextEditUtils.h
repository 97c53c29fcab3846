// ITextEditUtils: the text-editing utility (UtilsBoss::QueryUtils): puts
// text into a story through the story's text commands.
#pragma once

#include "HostIDs.h"
#include "IPMUnknown.h"
#include "RangeData.h"
#include "UIDRef.h"
#include "WideString.h"

class ITextEditUtils : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITEXTEDITUTILS;

    // Inserts `text` before `position` of the story; the insert command's
    // error code (kFailure when the reference names no story).
    virtual ErrorCode InsertText(const UIDRef& story, TextIndex position,
                                 const WideString& text) = 0;
    // Fills the story's frames with placeholder words, as many as its thread
    // holds; the error code.
    virtual ErrorCode FillWithPlaceholderText(const UIDRef& story) = 0;
};
