// CDialogController: base of dialog controllers. It reaches the widgets of
// the dialog that owns its boss; the initialise, validate and apply steps
// do nothing of their own (validation accepts everything).
#pragma once

#include "CPMUnknown.h"
#include "IDialogController.h"

// Every interface call on this controller goes to its boss through CPMUnknown, so it shares that
// boss's reference count. It overrides IDialogController's field steps and widget accessors. Each
// accessor takes an optional panel; by default a setter invalidates the widget and does not notify
// of the change. Tri-state widgets can be set either from a bool16, selected or not, or from an
// explicit TriState, and their state is read back as a TriState.
class PAGEHOST_EXPORT CDialogController : public CPMUnknown<IDialogController> {
public:
    explicit CDialogController(IPMUnknown* boss) : CPMUnknown<IDialogController>(boss) {}
    virtual ~CDialogController();

    void InitializeDialogFields(IActiveContext* ac) override;
    WidgetID ValidateDialogFields(IActiveContext* ac) override;
    void ApplyDialogFields(IActiveContext* ac, const WidgetID& widgetId) override;

    void SetTextControlData(const WidgetID& widget, const PMString& text,
                            IControlView* panel = nullptr, bool16 invalidate = kTrue,
                            bool16 notifyOfChange = kFalse) override;
    PMString GetTextControlData(const WidgetID& widget, IControlView* panel = nullptr) override;
    void SetTriStateControlData(const WidgetID& widget, bool16 selected,
                                IControlView* panel = nullptr, bool16 invalidate = kTrue,
                                bool16 notifyOfChange = kFalse) override;
    void SetTriStateControlData(const WidgetID& widget, ITriStateControlData::TriState state,
                                IControlView* panel = nullptr, bool16 invalidate = kTrue,
                                bool16 notifyOfChange = kFalse) override;
    ITriStateControlData::TriState GetTriStateControlData(const WidgetID& widget,
                                                          IControlView* panel = nullptr) override;
};
