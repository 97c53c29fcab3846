// IInlineData: an object anchored in a story's text (kInlineBoss). Its child
// in the hierarchy is the page item it holds.
#pragma once

#include "HostIDs.h"
#include "IPMUnknown.h"

class IInlineData : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IINLINEDATA;

    // The story whose text holds the anchor.
    virtual UID GetStoryUID() const = 0;
    // The anchor's index in the story.
    virtual TextIndex GetAnchorPosition() const = 0;
};
