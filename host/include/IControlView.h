// IControlView: a widget of a panel or dialog, known by its widget ID.
#pragma once

#include "HostIDs.h"
#include "IPMUnknown.h"

class IControlView : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ICONTROLVIEW;
    virtual WidgetID GetWidgetID() const = 0;
};
