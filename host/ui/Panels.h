// Panels and their widgets. The host shows the panels that are registered
// here, by widget ID, and the panel utility (IPanelUtils) finds them. The
// stand-in host shows no panel of its own, and no plug-in of this project
// brings one; tests build panels from the widgets below to stand in for
// another plug-in's panel. Widgets are free bosses: a panel holds its
// children, the registry holds its panels. Host thread only.
#pragma once

#include <map>

#include "IControlView.h"
#include "InterfacePtr.h"
#include "PMString.h"

namespace pagehost {

class Host;

class PanelRegistry {
public:
    // The panels of the running host (made on first use, gone with the host).
    static PanelRegistry& Of(Host& host);

    // Shows `panel` (holding a reference), replacing one of the same ID.
    void Show(IControlView* panel);
    void Hide(WidgetID panel);
    // The panel with a reference for the caller, or null.
    IControlView* Query(WidgetID panel) const;

private:
    std::map<WidgetID, InterfacePtr<IControlView>> fPanels;
};

// New widgets, each with one reference for the caller.
// A panel (IControlView, IPanelControlData) without children.
InterfacePtr<IControlView> CreatePanelWidget(WidgetID id);
// A text widget (IControlView, ITextControlData).
InterfacePtr<IControlView> CreateTextWidget(WidgetID id, const PMString& text = PMString());
// A counter or scroll widget (IControlView, ICounterControlData).
InterfacePtr<IControlView> CreateCounterWidget(WidgetID id, int32 minimum, int32 maximum,
                                               int32 value);
// Appends `child` (holding a reference) to the children of `panel`. False
// when `panel` is no panel widget.
bool AddChildWidget(IControlView* panel, IControlView* child);

}  // namespace pagehost
