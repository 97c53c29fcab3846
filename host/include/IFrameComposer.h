// IFrameComposer: composes a text frame (on kMultiColumnItemBoss).
#pragma once

#include "HostIDs.h"
#include "IPMUnknown.h"

class IFrameComposer : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IFRAMECOMPOSER;

    // Brings the composition of this frame, and of the frames before it in
    // its thread, up to date. Later frames keep what they hold.
    virtual void ComposeThisFrame() = 0;
};
