/*
 * Implements HostDialog. A registry keyed by boss lets controller and observer base classes find
 * the dialog that holds them, and the dialog keeps one Field per widget of its view. Open blanks
 * the fields, attaches the boss's observer, lets the controller initialize the fields, and then
 * hands the dialog to the service's user. The user edits fields and presses buttons. Press
 * forwards each press to the attached observers, whose OK path calls Confirm to validate, apply
 * and close. A dialog still open when the user returns is reported and closed as cancelled.
 */
#include "ui/Dialog.h"

#include <algorithm>
#include <cctype>
#include <map>

#include "IDialogController.h"
#include "core/Boss.h"
#include "core/Diagnostics.h"
#include "core/Host.h"
#include "core/ObjectModel.h"
#include "core/QuotedText.h"
#include "ui/ActiveContext.h"
#include "ui/DialogService.h"

namespace pagehost {

namespace {

// Maps each dialog's boss to its dialog. The constructor adds the entry and the destructor removes
// it, so Of finds only live dialogs.
std::map<const Boss*, HostDialog*>& Dialogs() {
    static std::map<const Boss*, HostDialog*> dialogs;
    return dialogs;
}

// Lowercases byte by byte through unsigned char, which keeps std::tolower defined for negative
// char values. This lets Edit match "ON" or "Yes".
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

}  // namespace

HostDialog::HostDialog(const ViewDef& view, Boss* boss) : fView(view), fBoss(boss) {
    // Every widget starts with empty text and the unselected state, whatever its kind. Open resets
    // them the same way.
    for (const WidgetDef& widget : fView.widgets)
        fFields.push_back(Field{widget, PMString(), ITriStateControlData::kUnselected});
    Dialogs()[boss] = this;
}

HostDialog::~HostDialog() {
    // Unregisters the boss so Of stops answering with a destroyed dialog.
    Dialogs().erase(Boss::From(fBoss.get()));
}

// Looks the dialog up by the boss behind `face`, so the controller, the observer or any other
// interface of that boss finds the same dialog.
HostDialog* HostDialog::Of(const IPMUnknown* face) {
    const Boss* boss = Boss::From(face);
    auto it = Dialogs().find(boss);
    return it == Dialogs().end() ? nullptr : it->second;
}

// A check box in any state other than selected or unselected reads as "mixed".
std::string HostDialog::ValueOf(const Field& field) {
    if (field.def.kind == WidgetKind::Text)
        return field.text.GetPlatformString();
    switch (field.state) {
        case ITriStateControlData::kSelected:
            return "on";
        case ITriStateControlData::kUnselected:
            return "off";
        default:
            return "mixed";
    }
}

// A second Open while the dialog is open does nothing. Without a current host the dialog never
// opens.
void HostDialog::Open(IPMUnknown*) {
    if (fOpen)
        return;
    Host* host = Host::Current();
    if (!host)
        return;
    // Whatever the controller or the user do, this dialog outlives the call.
    InterfacePtr<IDialog> self(this, UseDefaultIID());
    fOpen = true;
    fOutcome = Outcome::NotAnswered;
    fRefused = kInvalidWidgetID;
    // Each opening starts from blank fields, so values from an earlier opening do not carry over.
    // The controller's InitializeDialogFields sets what it wants.
    for (Field& field : fFields) {
        field.text.Clear();
        field.state = ITriStateControlData::kUnselected;
    }
    DialogService::Of(*host).NoteOpened(this);
    // The observer attaches before the user answers, so the user's button presses reach it.
    if (InterfacePtr<IObserver> observer(fBoss, UseDefaultIID()); observer)
        observer->AutoAttach();
    if (InterfacePtr<IDialogController> controller(fBoss, UseDefaultIID()); controller)
        controller->InitializeDialogFields(MakeActiveContext(*host));
    // The user answers synchronously. If the dialog is still open afterwards (for example, OK was
    // pressed but no observer closed it), it is closed here as cancelled.
    DialogService::Of(*host).User().Answer(*this);
    if (fOpen) {
        Diagnostics::Instance().Report("dialog \"" + fView.title +
                                       "\" was left open; it closes without applying anything");
        Close();
    }
}

void HostDialog::Close() {
    if (!fOpen)
        return;
    fOpen = false;
    // Confirm sets Applied before calling Close, so Applied survives. Any other close without an
    // outcome counts as Cancelled.
    if (fOutcome == Outcome::NotAnswered)
        fOutcome = Outcome::Cancelled;
    if (InterfacePtr<IObserver> observer(fBoss, UseDefaultIID()); observer)
        observer->AutoDetach();
    // Clearing the list after AutoDetach also drops observers that attached by other means.
    fObservers.clear();
}

std::string HostDialog::Edit(const std::string& name, const std::string& value) {
    auto it = std::find_if(fFields.begin(), fFields.end(),
                           [&](const Field& f) { return f.def.name == name; });
    // The error lists every widget name, comma separated, so the caller can see what the view
    // offers.
    if (it == fFields.end()) {
        std::string names;
        for (const Field& field : fFields)
            names += (names.empty() ? "" : ", ") + field.def.name;
        return "the dialog \"" + fView.title + "\" has no widget \"" + QuotedPiece(name) +
               "\" (it has " + names + ")";
    }
    if (it->def.kind == WidgetKind::Text) {
        it->text = PMString(value.c_str());
        return "";
    }
    // Check boxes accept on/true/yes or off/false/no in any case. For example, "Yes" selects the
    // box, while "maybe" returns an error and leaves the state unchanged.
    const std::string word = Lower(value);
    if (word == "on" || word == "true" || word == "yes") {
        it->state = ITriStateControlData::kSelected;
    } else if (word == "off" || word == "false" || word == "no") {
        it->state = ITriStateControlData::kUnselected;
    } else {
        return name + ": expected on or off, got \"" + QuotedPiece(value) + "\"";
    }
    return "";
}

void HostDialog::Press(WidgetID button) {
    if (!fOpen)
        return;
    InterfacePtr<IDialog> self(this, UseDefaultIID());
    // Iterates over a copy because an observer's Update can end in Close, which clears fObservers.
    // The `self` reference keeps the dialog alive during that.
    const std::vector<IObserver*> observers = fObservers;
    WidgetID pressed = button;
    for (IObserver* observer : observers)
        observer->Update(kTrueStateMessage, nullptr, IID_IDIALOG, &pressed);
}

// Returns the field only when both the ID and the kind match. Otherwise it reports, under the
// calling method's name, whether the widget is missing or of the other kind, and returns null.
HostDialog::Field* HostDialog::Find(WidgetID widget, WidgetKind kind, const char* call) {
    auto it = std::find_if(fFields.begin(), fFields.end(),
                           [&](const Field& f) { return f.def.id == widget; });
    if (it != fFields.end() && it->def.kind == kind)
        return &*it;
    Diagnostics::Instance().Report(
        "dialog \"" + fView.title + "\": " + call + ": " +
        (it == fFields.end() ? "no widget " : "widget ") + HexID(widget.Get()) +
        (it == fFields.end()
             ? std::string()
             : (kind == WidgetKind::Text ? " is not a text box" : " is not a check box")));
    return nullptr;
}

const HostDialog::Field* HostDialog::FindField(WidgetID widget) const {
    auto it = std::find_if(fFields.begin(), fFields.end(),
                           [&](const Field& f) { return f.def.id == widget; });
    return it == fFields.end() ? nullptr : &*it;
}

void HostDialog::SetText(WidgetID widget, const PMString& text) {
    if (Field* field = Find(widget, WidgetKind::Text, "SetTextControlData"))
        field->text = text;
}

PMString HostDialog::GetText(WidgetID widget) {
    Field* field = Find(widget, WidgetKind::Text, "GetTextControlData");
    // A failed lookup answers with empty text; GetState answers kUnselected in the same case.
    return field ? field->text : PMString();
}

void HostDialog::SetState(WidgetID widget, ITriStateControlData::TriState state) {
    if (Field* field = Find(widget, WidgetKind::CheckBox, "SetTriStateControlData"))
        field->state = state;
}

ITriStateControlData::TriState HostDialog::GetState(WidgetID widget) {
    Field* field = Find(widget, WidgetKind::CheckBox, "GetTriStateControlData");
    return field ? field->state : ITriStateControlData::kUnselected;
}

void HostDialog::Attach(IObserver* observer) {
    // Null and duplicate observers are ignored, so each observer hears a press once.
    if (observer && std::find(fObservers.begin(), fObservers.end(), observer) == fObservers.end())
        fObservers.push_back(observer);
}

void HostDialog::Detach(IObserver* observer) {
    fObservers.erase(std::remove(fObservers.begin(), fObservers.end(), observer), fObservers.end());
}

void HostDialog::Confirm() {
    Host* host = Host::Current();
    if (!fOpen || !host)
        return;
    InterfacePtr<IDialog> self(this, UseDefaultIID());
    InterfacePtr<IDialogController> controller(fBoss, UseDefaultIID());
    InterfacePtr<IActiveContext> ac = MakeActiveContext(*host);
    // Without a controller, validation passes. A refused widget leaves the dialog open and records
    // the widget for the user to report.
    const WidgetID refused = controller ? controller->ValidateDialogFields(ac) : kInvalidWidgetID;
    if (refused != kInvalidWidgetID) {
        fRefused = refused;
        return;
    }
    if (controller)
        controller->ApplyDialogFields(ac, kOKButtonWidgetID);
    fOutcome = Outcome::Applied;
    Close();
}

}  // namespace pagehost
