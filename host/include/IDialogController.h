// IDialogController: fills a dialog's widgets when it opens, and checks and
// applies them when the user confirms it. Plug-ins derive their controllers
// from CDialogController (CDialogController.h).
#pragma once

#include "HostIDs.h"
#include "IPMUnknown.h"
#include "ITriStateControlData.h"
#include "PMString.h"

class IActiveContext;
class IControlView;

class IDialogController : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IDIALOGCONTROLLER;

    // When the dialog opens.
    virtual void InitializeDialogFields(IActiveContext* ac) = 0;
    // When the user presses OK: kInvalidWidgetID when every field is
    // acceptable, else the widget to fix (the dialog then stays open).
    virtual WidgetID ValidateDialogFields(IActiveContext* ac) = 0;
    // After a successful validation; `widgetId` is the button pressed.
    virtual void ApplyDialogFields(IActiveContext* ac, const WidgetID& widgetId) = 0;

    // The widgets of the controller's dialog. `panel` names a sub-panel to
    // search; the stand-in's dialogs have none, so it must be null. A widget
    // that the dialog lacks, or of the other kind (text box or check box),
    // is reported by the host and left alone; reading it answers an empty
    // text or kUnselected.
    virtual void SetTextControlData(const WidgetID& widget, const PMString& text,
                                    IControlView* panel = nullptr, bool16 invalidate = kTrue,
                                    bool16 notifyOfChange = kFalse) = 0;
    virtual PMString GetTextControlData(const WidgetID& widget, IControlView* panel = nullptr) = 0;
    virtual void SetTriStateControlData(const WidgetID& widget, bool16 selected,
                                        IControlView* panel = nullptr, bool16 invalidate = kTrue,
                                        bool16 notifyOfChange = kFalse) = 0;
    virtual void SetTriStateControlData(const WidgetID& widget,
                                        ITriStateControlData::TriState state,
                                        IControlView* panel = nullptr, bool16 invalidate = kTrue,
                                        bool16 notifyOfChange = kFalse) = 0;
    virtual ITriStateControlData::TriState GetTriStateControlData(
        const WidgetID& widget, IControlView* panel = nullptr) = 0;
};
