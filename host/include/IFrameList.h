// IFrameList: the frames that show one story, in thread order, as the list of
// their columns (kFrameItemBoss): a frame of two columns stands in it twice.
// It also knows how far the thread's composition is up to date. It lives on
// the story, beside the story's text parcel list, parcel list and composers.
#pragma once

#include "HostIDs.h"
#include "IPMUnknown.h"

class ITextFrameColumn;
class ITextModel;

class IFrameList : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IFRAMELIST;

    // Columns of the whole thread.
    virtual int32 GetFrameCount() const = 0;
    // kInvalidUID when `index` is out of range.
    virtual UID GetNthFrameUID(int32 index) const = 0;
    // The column at `index` with a reference added; null out of range.
    virtual ITextFrameColumn* QueryNthFrame(int32 index) const = 0;
    // The column's index; -1 when the list does not hold it.
    virtual int32 GetFrameIndex(UID column) const = 0;
    // The index of the first column whose composition is out of date; every
    // later column is out of date too. -1 when the thread is up to date.
    virtual int32 GetFirstDamagedFrameIndex() const = 0;
    virtual UID GetTextModelUID() const = 0;
    // The story, with a reference added.
    virtual ITextModel* QueryTextModel() const = 0;
};
