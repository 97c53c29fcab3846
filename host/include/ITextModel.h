// ITextModel: a story (kTextStoryBoss). Its text is a sequence of UTF-16
// units ending in one final carriage return, which every length counts: an
// empty story has the total length 1. Story indices count UTF-16 units.
#pragma once

#include "HostIDs.h"
#include "IPMUnknown.h"

class IFrameList;
class ITextParcelList;

class ITextModel : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITEXTMODEL;

    // The story's length, its final character included.
    virtual int32 TotalLength() const = 0;
    // The length of the story's main text, its final character included. This
    // host's stories have nothing besides their main text: the same as
    // TotalLength.
    virtual int32 GetPrimaryStoryThreadSpan() const = 0;
    // The units from `position` to the end of a stretch of the story held in
    // one piece: a pointer to them, and their number in `count` (at least 1
    // for 0 <= position < TotalLength()). Null and 0 outside the story. The
    // pointer stays valid until the document changes (a command that edits
    // it) or closes.
    virtual const UTF16TextChar* GetUnits(int32 position, int32& count) const = 0;
    // Whether the story's text holds a surrogate pair anywhere.
    virtual bool16 HoldsSurrogatePairs() const = 0;
    // The frames that show the story, with a reference added.
    virtual IFrameList* QueryFrameList() const = 0;
    // The text parcel list that holds story index `index` (this host's
    // stories have one, for every index of the story), with a reference
    // added; null outside 0..TotalLength()-1.
    virtual ITextParcelList* QueryTextParcelList(int32 index) const = 0;
};
