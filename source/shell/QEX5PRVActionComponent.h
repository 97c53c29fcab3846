// QEX5PRVActionComponent: the plug-in's menu actions (About, options dialog,
// save without preview) and their keyboard shortcut.
//
// The host creates the component through its factory record, asks it to
// update the action states before it shows a menu or performs an action,
// and calls DoAction when the user picks one. The responder calls
// add_shortcut when a document opens. Everything runs on the host's thread.
//
// m_save_wo_preview tells the save responder that the save in progress
// comes from the save-without-preview action: it is true only while that
// action's save call runs, on the host's thread.
//
// The members are defined by facet:
//   QEX5PRVActionComponent.cpp            actions, states, factory record
//   QEX5PRVActionComponent_shortcut.cpp   the save-without-preview shortcut
//   QEX5PRVActionComponent_dialogs.cpp    the options dialog and the About alert
//   QEX5PRVActionComponent_flag.cpp       the save-without-preview flag
#pragma once

#include "IActionComponent.h"

class IActiveContext;
class IActionStateList;
class IApplication;

class QEX5PRVActionComponent : public CActionComponent {
public:
    explicit QEX5PRVActionComponent(IPMUnknown* boss);
    virtual ~QEX5PRVActionComponent();

    // Enables the save-without-preview action when there is a usable front
    // document, disables it otherwise, then installs its shortcut. The
    // states of the other actions stay as the host set them.
    void UpdateActionStates(IActiveContext* ac, IActionStateList* listToUpdate, SysPoint mousePoint,
                            IPMUnknown* widget) override;
    // Runs save without preview, the options dialog or the About alert;
    // other IDs do nothing.
    void DoAction(IActiveContext* ac, ActionID actionID, SysPoint mousePoint,
                  IPMUnknown* widget) override;

    // Whether the context has a front document that is open for editing.
    bool16 IsActiveDocumentExist(IActiveContext* ac);
    // Gives the save-without-preview action the shortcut "Cmd+Shift+7" in
    // "DefaultContext" when it has no shortcut at all, so a shortcut that
    // the user chose stays. Missing host objects end it quietly.
    static void add_shortcut();
    // Opens the options dialog (view 50 of the plug-in).
    void DoDialog();
    // Shows the About text of the deliverable's string table.
    void DoAbout();

    // True only while the save-without-preview action has the host save the
    // front document; false at load.
    static bool m_save_wo_preview;

private:
    // The application of the current session, with a reference that the
    // caller adopts; null when there is no session or no application.
    static IApplication* query_application();
};
