// QEX5PRVDialogController: the options dialog's controller. It fills the
// resolution text box and the check boxes (save XML; generate PDF in the
// deliverables with the PDF rendition) from the persistent options, and on
// OK writes the user's choices into the process-wide settings and into the
// option list, in one transaction on the workspace's database. The host
// creates it with the dialog and calls it on its user-interface thread.
#pragma once

#include "CDialogController.h"

class QEX5PRVDialogController : public CDialogController {
public:
    explicit QEX5PRVDialogController(IPMUnknown* boss);
    virtual ~QEX5PRVDialogController();

    // Reloads the settings from the option list (writing defaults for
    // missing options) and shows them.
    void InitializeDialogFields(IActiveContext* ac) override;
    // Refuses, with an alert, a resolution text that is no number from 1 to
    // 2400 dpi (answering its widget); any other is stored as typed.
    WidgetID ValidateDialogFields(IActiveContext* ac) override;
    // Writes the settings and the options. Without a workspace, preferences
    // or database, when the transaction cannot begin, or for a resolution
    // that validation refuses, nothing changes.
    void ApplyDialogFields(IActiveContext* ac, const WidgetID& widgetId) override;
};
