#include "shell/QEX5PRVDialogController.h"

#include <new>

#include "BossUtils.h"
#include "CAlert.h"
#include "IDataBase.h"
#include "ISession.h"
#include "InterfaceFactory.h"
#include "InterfacePtr.h"
#include "export/CreatePagesPreview.h"
#include "export/IQEX5PRVPreferences.h"
#include "export/QEX5PRVPreferencesAccess.h"
#include "export/_SnpRunnerExportDocAsPDF.h"
#include "shell/QEX5PRVID.h"

QEX5PRVDialogController::QEX5PRVDialogController(IPMUnknown* boss) : CDialogController(boss) {}

QEX5PRVDialogController::~QEX5PRVDialogController() {}

void QEX5PRVDialogController::InitializeDialogFields(IActiveContext* ac) {
    CDialogController::InitializeDialogFields(ac);

    // The dialog shows what the option list holds, not what an earlier
    // dialog of this session left in the settings.
    CreatePagesPreview::processData();
#if PAGELUME_WITH_PDF
    _SnpRunnerExportDocAsPDF::processData();
#endif

    PMString resolution;
    resolution.AppendNumber(CreatePagesPreview::desiredRes_m, -1, kFalse, kFalse);
    resolution.SetTranslatable(kFalse);
    SetTextControlData(kQEX5PRVResolutionWidgetID, resolution, nullptr, kTrue, kTrue);
    SetTriStateControlData(kQEX5PRVSaveXMLWidgetID, CreatePagesPreview::doSaveXML_m, nullptr, kTrue,
                           kTrue);
#if PAGELUME_WITH_PDF
    SetTriStateControlData(kQEX5PRVGeneratePdfWidgetID, _SnpRunnerExportDocAsPDF::generateAsPdf_m,
                           nullptr, kTrue, kTrue);
#endif
}

WidgetID QEX5PRVDialogController::ValidateDialogFields(IActiveContext* ac) {
    const WidgetID refused = CDialogController::ValidateDialogFields(ac);
    if (refused != kInvalidWidgetID) {
        return refused;
    }
    // A resolution at which no preview can be made would leave every later
    // save without previews: the user is told, and the dialog stays open.
    double dpi = 0.0;
    if (!parse_typed_resolution(GetTextControlData(kQEX5PRVResolutionWidgetID, nullptr), dpi)) {
        PMString message(kQEX5PRVResolutionAlertStringKey);
        message.SetTranslatable(kTrue);
        PMString ok("OK");
        ok.SetTranslatable(kTrue);
        CAlert::ModalAlert(message, ok, kNullString, kNullString, 1, 1);
        return kQEX5PRVResolutionWidgetID;
    }
    return kInvalidWidgetID;
}

void QEX5PRVDialogController::ApplyDialogFields(IActiveContext* ac, const WidgetID& widgetId) {
    ISession* session = GetExecutionContextSession();
    if (!session) {
        return;
    }
    InterfacePtr<IWorkspace> workspace(session->QueryWorkspace());
    if (!workspace) {
        return;
    }
    InterfacePtr<IQEX5PRVPreferences> prefs(workspace, UseDefaultIID());
    if (!prefs) {
        return;
    }
    IDataBase* db = ::GetDataBase(workspace);
    if (!db) {
        return;
    }
    // A resolution that validation refuses is never stored, even by a
    // dialog applied without validating first.
    const PMString resolution = GetTextControlData(kQEX5PRVResolutionWidgetID, nullptr);
    double dpi = 0.0;
    if (!parse_typed_resolution(resolution, dpi)) {
        return;
    }
    // A transaction that did not begin must not be ended; nothing is
    // written then, and the settings stay as they were with the options.
    if (!db->BeginTransaction()) {
        return;
    }

    const ITriStateControlData::TriState saveXML =
        GetTriStateControlData(kQEX5PRVSaveXMLWidgetID, nullptr);
#if PAGELUME_WITH_PDF
    const ITriStateControlData::TriState generatePdf =
        GetTriStateControlData(kQEX5PRVGeneratePdfWidgetID, nullptr);
#endif

    CreatePagesPreview::desiredRes_m = resolution.GetAsDouble();
#if PAGELUME_WITH_PDF
    _SnpRunnerExportDocAsPDF::desiredRes_m = resolution.GetAsDouble();
#endif
    CreatePagesPreview::doSaveXML_m = saveXML == ITriStateControlData::kSelected ? kTrue : kFalse;
#if PAGELUME_WITH_PDF
    _SnpRunnerExportDocAsPDF::generateAsPdf_m =
        generatePdf == ITriStateControlData::kSelected ? kTrue : kFalse;
#endif

    prefs->AddOption(resolution, kQEX5PRVResolutionOption);
    prefs->AddOption(
        CreatePagesPreview::doSaveXML_m == kTrue ? PMString("true") : PMString("false"),
        kQEX5PRVSaveXMLOption);
#if PAGELUME_WITH_PDF
    prefs->AddOption(
        _SnpRunnerExportDocAsPDF::generateAsPdf_m == kTrue ? PMString("true") : PMString("false"),
        kQEX5PRVGeneratePdfOption);
#endif
    db->EndTransaction();
}

// ---- Factory record -----------------------------------------------------------

CREATE_PMINTERFACE(QEX5PRVDialogController, kQEX5PRVDialogControllerImpl)
