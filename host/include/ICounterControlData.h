// ICounterControlData: the value of a scroll bar or counter widget, kept
// within its minimum and maximum.
#pragma once

#include "HostIDs.h"
#include "IPMUnknown.h"

class ICounterControlData : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ICOUNTERCONTROLDATA;
    virtual int32 GetMinimum() const = 0;
    virtual int32 GetMaximum() const = 0;
    virtual int32 GetValue() const = 0;
    // A value outside the range is taken to the nearer end.
    virtual void SetValue(int32 value) = 0;
};
