// IGraphicFrameData: a graphic frame (kSplineItemBoss): a page item that may
// hold content, a placed item or a text frame's column container.
#pragma once

#include "HostIDs.h"
#include "IPMUnknown.h"

class IGraphicFrameData : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IGRAPHICFRAMEDATA;

    // Whether the frame holds content (a placed item or a column container).
    virtual bool16 HasContent() const = 0;
    // The UID of the frame's column container (kMultiColumnItemBoss) when it
    // is a text frame; kInvalidUID otherwise.
    virtual UID GetTextContentUID() const = 0;
    // Whether the frame is a text frame.
    virtual bool16 IsTextFrame() const = 0;
};
