// IPanelUtils: the utility (UtilsBoss::QueryUtils) that finds the panels the
// loaded plug-ins show.
#pragma once

#include "HostIDs.h"
#include "IPMUnknown.h"

class IControlView;

class IPanelUtils : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IPANELUTILS;
    // The panel whose widget ID is `panel`, with a reference for the
    // caller; null when no such panel is shown.
    virtual IControlView* QueryPanelByWidgetID(WidgetID panel) const = 0;
};
