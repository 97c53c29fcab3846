// HostDialog: a dialog built from a plug-in's view resource. It holds the
// plug-in's dialog boss (controller and observer) and the values of the
// view's widgets. Open is modal: the controller fills the widgets, the
// host's user (DialogService) reads and edits them and presses a button,
// and the observers that attached hear of it; the base dialog observer
// then has the controller validate and apply the fields and closes the
// dialog. Host thread only.
#pragma once

#include <string>
#include <vector>

#include "CPMUnknown.h"
#include "IDialog.h"
#include "IObserver.h"
#include "ITriStateControlData.h"
#include "InterfacePtr.h"
#include "PMString.h"
#include "ui/UiResources.h"

namespace pagehost {

class Boss;

class HostDialog final : public CRefCounted<IDialog> {
public:
    // Adopts the one reference the caller holds on `boss`.
    HostDialog(const ViewDef& view, Boss* boss);
    ~HostDialog() override;
    HostDialog(const HostDialog&) = delete;
    HostDialog& operator=(const HostDialog&) = delete;

    // The dialog that holds the boss of `face` (a controller or observer),
    // or null.
    static HostDialog* Of(const IPMUnknown* face);

    void Open(IPMUnknown* openArg = nullptr) override;
    void Close() override;
    bool16 IsOpen() const override { return fOpen ? kTrue : kFalse; }

    struct Field {
        WidgetDef def;
        PMString text;
        ITriStateControlData::TriState state = ITriStateControlData::kUnselected;
    };
    const ViewDef& View() const { return fView; }
    const std::vector<Field>& Fields() const { return fFields; }
    // What the user sees: the text of a text box; "on", "off" or "mixed".
    static std::string ValueOf(const Field& field);

    // ---- The user -------------------------------------------------------
    // Changes the widget called `name`: a text box takes any text, a check
    // box "on" or "off" (also true/false, yes/no). Answers "" or what was
    // wrong; nothing changes then.
    std::string Edit(const std::string& name, const std::string& value);
    // Presses a button (kOKButtonWidgetID or kCancelButton_WidgetID): the
    // attached observers hear of it.
    void Press(WidgetID button);

    // ---- The controller's base class ------------------------------------
    void SetText(WidgetID widget, const PMString& text);
    PMString GetText(WidgetID widget);
    void SetState(WidgetID widget, ITriStateControlData::TriState state);
    ITriStateControlData::TriState GetState(WidgetID widget);

    // ---- The observer's base class --------------------------------------
    void Attach(IObserver* observer);
    void Detach(IObserver* observer);
    // OK: the controller validates the fields; when it accepts them it
    // applies them and the dialog closes, else it stays open.
    void Confirm();

    enum class Outcome { NotAnswered, Applied, Cancelled };
    Outcome GetOutcome() const { return fOutcome; }
    // The widget the controller's validation refused last, or
    // kInvalidWidgetID.
    WidgetID RefusedWidget() const { return fRefused; }
    // The field with this ID, or null.
    const Field* FindField(WidgetID widget) const;

private:
    Field* Find(WidgetID widget, WidgetKind kind, const char* call);

    ViewDef fView;
    InterfacePtr<IPMUnknown> fBoss;
    std::vector<Field> fFields;
    std::vector<IObserver*> fObservers;
    bool fOpen = false;
    Outcome fOutcome = Outcome::NotAnswered;
    WidgetID fRefused = kInvalidWidgetID;
};

}  // namespace pagehost
