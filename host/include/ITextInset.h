// ITextInset: the insets of a text frame: the space between the frame's edge
// and its columns. On the graphic frame of a text frame (kSplineItemBoss),
// and as the data of the set-text-inset command (kSetTextInsetCmdBoss).
#pragma once

#include "HostIDs.h"
#include "IPMUnknown.h"
#include "PMRect.h"

class ITextInset : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITEXTINSET;

    // The inset of every side, when the four are alike; the top inset
    // otherwise.
    virtual PMReal GetInset() const = 0;
    // Makes the four insets `inset`.
    virtual void SetInset(PMReal inset) = 0;
    // The four insets as left, top, right, bottom (each 0 or more).
    virtual PMRect GetRectInset() const = 0;
    virtual void SetRectInset(const PMRect& insets) = 0;
};
