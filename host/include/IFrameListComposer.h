// IFrameListComposer: composes a story's thread (on kTextStoryBoss, beside
// its frame list).
#pragma once

#include "HostIDs.h"
#include "IPMUnknown.h"

class IFrameListComposer : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IFRAMELISTCOMPOSER;

    // Brings every frame of the thread up to date.
    virtual void RecomposeThruLastFrame() = 0;
};
