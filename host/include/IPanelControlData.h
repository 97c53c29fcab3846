// IPanelControlData: the child widgets of a panel, which may be panels
// themselves.
#pragma once

#include "HostIDs.h"
#include "IPMUnknown.h"

class IControlView;

class IPanelControlData : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IPANELCONTROLDATA;

    virtual int32 Length() const = 0;
    // Child `index`, or null. No reference is added: the panel holds it.
    virtual IControlView* GetWidget(int32 index) const = 0;
    // The first widget with `widget`'s ID among the children and, up to
    // `depth` levels down, their children (depth first, in child order);
    // null when there is none. No reference is added.
    virtual IControlView* FindWidget(WidgetID widget, int32 depth) const = 0;
};
