// IRangeData: a command's data naming a stretch of a story. The
// copy-story-range command carries two: the source range
// (IID_IRANGEDATA) and the target range (IID_ITARGETRANGEDATA).
#pragma once

#include "HostIDs.h"
#include "IPMUnknown.h"
#include "RangeData.h"

class IRangeData : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IRANGEDATA;

    virtual void Set(const RangeData& range) = 0;
    // Whether Set was called, and the range (empty at 0 until then).
    virtual bool16 IsSet() const = 0;
    virtual RangeData GetRange() const = 0;
};
