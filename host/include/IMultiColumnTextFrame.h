// IMultiColumnTextFrame: a text frame's column container
// (kMultiColumnItemBoss), the child of the graphic frame and the parent of
// the columns. It tells which stretch of its story the frame shows, as the
// host last composed it: a frame whose composition is out of date shows
// nothing until it is composed (IFrameComposer).
#pragma once

#include "HostIDs.h"
#include "IPMUnknown.h"

class IFrameList;
class ITextModel;

class IMultiColumnTextFrame : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IMULTICOLUMNTEXTFRAME;

    // Which column GetColumnUID answers.
    enum { kFirstColumn = 0, kLastColumn = 1 };

    // The frame list of the frame's thread, with a reference added.
    virtual IFrameList* QueryFrameList() const = 0;
    // The story, with a reference added.
    virtual ITextModel* QueryTextModel() const = 0;
    virtual UID GetTextModelUID() const = 0;
    // The story index of the first character the frame shows.
    virtual int32 TextStart() const = 0;
    // The number of story units the frame shows (0 while out of date). The
    // thread's last frame may show the story's final character.
    virtual int32 TextSpan() const = 0;
    // The UID of the frame's first column (kFirstColumn) or last column
    // (kLastColumn); kInvalidUID for any other value.
    virtual UID GetColumnUID(int32 which) const = 0;
    // Whether the frame begins its thread, and whether it ends it (an
    // unthreaded frame does both).
    virtual bool16 IsFirstFrameInThread() const = 0;
    virtual bool16 IsLastFrameInThread() const = 0;
};
