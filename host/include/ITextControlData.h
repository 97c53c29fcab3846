// ITextControlData: the text a widget shows.
#pragma once

#include "HostIDs.h"
#include "IPMUnknown.h"
#include "PMString.h"

// A widget's shown text is replaced through SetString and read through GetString, which returns it
// by value.
class ITextControlData : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITEXTCONTROLDATA;
    virtual void SetString(const PMString& text) = 0;
    virtual PMString GetString() const = 0;
};
