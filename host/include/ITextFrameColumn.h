// ITextFrameColumn: one column of a text frame (kFrameItemBoss), the child of
// the column container. A column is a parcel of its thread: the stretch of
// the story it shows is its parcel's.
#pragma once

#include "HostIDs.h"
#include "IPMUnknown.h"

class IFrameList;
class ITextModel;

class ITextFrameColumn : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITEXTFRAMECOLUMN;

    // The story index of the column's first unit, and how many units it
    // shows (0 while out of date or when nothing fits).
    virtual int32 TextStart() const = 0;
    virtual int32 TextSpan() const = 0;
    // The frame list of the thread and the story, with a reference added.
    virtual IFrameList* QueryFrameList() const = 0;
    virtual ITextModel* QueryTextModel() const = 0;
    virtual UID GetTextModelUID() const = 0;
};
