// The options dialog: it shows what the option list holds, OK writes the
// settings and every option (the resolution as typed) in one transaction,
// a resolution at which no preview can be made is refused with an alert,
// and Cancel, a missing preferences interface or a refused transaction
// change nothing.
#include <gtest/gtest.h>

#include <sstream>

#include "IDataBase.h"
#include "core/DataBase.h"
#include "core/FaultSwitches.h"
#include "core/Host.h"
#include "core/ObjectModel.h"
#include "export/QEX5PRVPreferencesAccess.h"
#include "testing/FaultSwitch.h"
#include "ui/ActiveContext.h"
#include "ui/AlertRecorder.h"
#include "ui/Dialog.h"
#include "ui/DialogService.h"
#include "ui/DialogUsers.h"
#include "unit/PluginTestHost.h"

namespace {

using pagelume_test::PluginTestHost;
using Options = std::vector<std::string>;
using Edits = pagehost::ScriptDialogUser::Edits;

// Reads the workspace preferences' option list as plain strings. If the preferences interface is
// missing, the list is empty rather than failing.
Options OptionList() {
    InterfacePtr<IQEX5PRVPreferences> prefs(query_workspace_preferences());
    K2Vector<PMString> list;
    if (prefs)
        prefs->GetOptionListCopy(list);
    Options out;
    for (const PMString& option : list)
        out.push_back(option.GetPlatformString());
    return out;
}

// What this deliverable keeps of a three-option list.
Options Kept(Options options) {
#if !PAGELUME_WITH_PDF
    if (options.size() > 2)
        options.resize(2);
#endif
    return options;
}

// Stores the options this deliverable keeps, as an earlier session would.
void Seed(const Options& all) {
    // Filtering through Kept makes the seeded list match what this deliverable would itself have
    // stored. Each option is added in its own transaction, with its index as the position.
    const Options options = Kept(all);
    InterfacePtr<IQEX5PRVPreferences> prefs(query_workspace_preferences());
    ASSERT_TRUE(prefs);
    for (size_t i = 0; i < options.size(); ++i)
        add_option_in_transaction(prefs, PMString(options[i].c_str()), static_cast<long>(i));
}

// This is the text the scripted user reports the dialog showed. The generate-pdf line exists only
// in PDF builds, so Shown("72", "on", "off") is two lines without PDF.
std::string Shown(const char* resolution, const char* saveXML, const char* generatePdf) {
    std::string text = std::string("resolution: ") + resolution + "\nsave-xml: " + saveXML + "\n";
#if PAGELUME_WITH_PDF
    text += std::string("generate-pdf: ") + generatePdf + "\n";
#endif
    return text;
}

// Picks the dialog action with `user` answering; what the dialog showed.
void RunDialog(PluginTestHost& test, pagehost::DialogUser& user) {
    // The scope makes `user` answer every dialog until RunDialog returns. The assertion then
    // requires that the action opened exactly one dialog.
    pagehost::ScopedDialogUser scope(test.host(), user);
    test.Component()->DoAction(pagehost::MakeActiveContext(test.host()), kQEX5PRVDialogActionID);
    ASSERT_EQ(pagehost::DialogService::Of(test.host()).OpenedCount(), 1);
}

// The scripted user applies `edits` in order, then presses OK or Cancel, writing what it saw into
// `shown`. An empty Error() means no edit was refused, so a refused value fails the calling test
// here.
std::string RunScript(PluginTestHost& test, Edits edits, bool ok) {
    std::ostringstream shown;
    pagehost::ScriptDialogUser user(std::move(edits), ok, shown);
    RunDialog(test, user);
    EXPECT_EQ(user.Error(), "");
    return shown.str();
}

// Puts the process-wide settings at values no case expects: 999, save-XML off and PDF on. A later
// check then proves where the values came from, whether the dialog or Cancel.
void ScrambleSettings() {
    CreatePagesPreview::desiredRes_m = 999.0;
    CreatePagesPreview::doSaveXML_m = kFalse;
#if PAGELUME_WITH_PDF
    _SnpRunnerExportDocAsPDF::desiredRes_m = 999.0;
    _SnpRunnerExportDocAsPDF::generateAsPdf_m = kTrue;
#endif
}

// Expected settings. The PDF fields are compared only in PDF builds.
struct Settings {
    double resolution;
    bool saveXML;
    double pdfResolution;
    bool generatePdf;
};

void ExpectSettings(const Settings& want) {
    EXPECT_EQ(CreatePagesPreview::desiredRes_m, want.resolution);
    // The flag is a bool16, so it is compared as != 0 rather than against true.
    EXPECT_EQ(CreatePagesPreview::doSaveXML_m != 0, want.saveXML);
#if PAGELUME_WITH_PDF
    EXPECT_EQ(_SnpRunnerExportDocAsPDF::desiredRes_m, want.pdfResolution);
    EXPECT_EQ(_SnpRunnerExportDocAsPDF::generateAsPdf_m != 0, want.generatePdf);
#endif
}

// In "as typed", 150.50 shows as 150.5, and only "true" counts as on, so "yes" and "TRUE" show
// off. Their stored text survives Cancel. In "empty resolution" the blank is replaced by 72 and
// the missing third option by "false". Both are written on opening, so they remain even though the
// user cancels.
TEST(QEX5PRVDialogController, ShowsWhatTheOptionListHoldsWritingDefaultsForMissingOptions) {
    static const struct {
        const char* name;
        Options seeded;
        std::string shown;
        Options after;
    } cases[] = {
        {"fresh", {}, Shown("72", "on", "off"), {"72", "true", "false"}},
        {"stored", {"150", "false", "true"}, Shown("150", "off", "on"), {"150", "false", "true"}},
        {"as typed",
         {"150.50", "yes", "TRUE"},
         Shown("150.5", "off", "off"),
         {"150.50", "yes", "TRUE"}},
        {"empty resolution", {"", "true"}, Shown("72", "on", "off"), {"72", "true", "false"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PluginTestHost test;
        Seed(c.seeded);
        // Scrambling after seeding shows that the displayed values come from the option list, not
        // from the current settings.
        ScrambleSettings();
        EXPECT_EQ(RunScript(test, {}, /*ok=*/false), c.shown);
        EXPECT_EQ(OptionList(), Kept(c.after));
    }
}

// OK stores each option as the dialog shows it, except the resolution, which keeps the typed text.
// In "nothing changed", 150.50 is stored as "150.5" and "yes" becomes "false", while a typed " 1 "
// is stored with its blanks. The PDF resolution always follows the resolution.
TEST(QEX5PRVDialogController, OKStoresEveryOptionAsShownOrTypedAndSetsTheSettings) {
    static const struct {
        const char* name;
        Options seeded;
        Edits edits;
        Options stored;
        Settings settings;
    } cases[] = {
        {"all changed",
         {},
         {{"resolution", "300"}, {"save-xml", "off"}, {"generate-pdf", "on"}},
         {"300", "false", "true"},
         {300, false, 300, true}},
        {"nothing changed",
         {"150.50", "yes", "false"},
         {},
         {"150.5", "false", "false"},
         {150.5, false, 150.5, false}},
        {"the lowest and blanks around it",
         {},
         {{"resolution", " 1 "}},
         {" 1 ", "true", "false"},
         {1, true, 1, false}},
        {"the highest in exponent form",
         {},
         {{"resolution", "2.4e3"}},
         {"2.4e3", "true", "false"},
         {2400, true, 2400, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PluginTestHost test;
        Seed(c.seeded);
        Edits edits;
        // The generate-pdf edit is dropped in builds without PDF, because that field is absent
        // there. The macro is a constant, so it serves in an ordinary if.
        for (const auto& edit : c.edits) {
            if (PAGELUME_WITH_PDF || edit.first != "generate-pdf")
                edits.push_back(edit);
        }
        RunScript(test, edits, /*ok=*/true);
        EXPECT_EQ(OptionList(), Kept(c.stored));
        ExpectSettings(c.settings);
        // A depth of zero shows that the transaction OK opened was closed again.
        EXPECT_EQ(test.host().Workspace().GetTransactionDepth(), 0);
    }
}

// The accepted range is 1 to 2400. "0.99" and "2400.01" fall just outside it. Blanks only, units,
// hex, a decimal comma and trailing letters are all refused as text that is not a plain number.
TEST(QEX5PRVDialogController, RefusesAResolutionAtWhichNoPreviewCanBeMade) {
    static const char* const refused[] = {
        "abc", "0",    "-5",      "nan",     "1e9",  "inf", "",
        "   ", "0.99", "2400.01", " 96 dpi", "0x48", "1,5", "72abc",
    };
    for (const char* text : refused) {
        SCOPED_TRACE(std::string("\"") + text + "\"");
        PluginTestHost test;
        Seed({"150", "false", "true"});
        ScrambleSettings();
        pagehost::AlertRecorder::Instance().Clear();
        std::ostringstream shown;
        // Edits resolution and save-xml, then presses OK. The refusal comes back through Error()
        // instead of the dialog closing.
        pagehost::ScriptDialogUser user({{"resolution", text}, {"save-xml", "on"}}, /*ok=*/true,
                                        shown);
        RunDialog(test, user);
        EXPECT_EQ(user.Error(), "the dialog refused the value of resolution");
        const auto alerts = pagehost::AlertRecorder::Instance().Messages();
        // Exactly one alert is expected per refused value. The recorder was cleared just before,
        // so earlier cases cannot add to the count.
        ASSERT_EQ(alerts.size(), 1u);
        EXPECT_EQ(alerts[0], test.StringOf(kQEX5PRVResolutionAlertStringKey));
        EXPECT_NE(alerts[0].find("1 to 2400"), std::string::npos) << alerts[0];
        EXPECT_EQ(OptionList(), Kept({"150", "false", "true"})) << "the stored value stays";
        // After the refusal the settings hold the seeded options, not the scrambled ones. Save-XML
        // stays off even though "on" was typed.
        ExpectSettings({150, false, 150, true});
        EXPECT_EQ(test.host().Workspace().GetTransactionDepth(), 0);
    }
    // The recorder is a process-wide instance, so it is emptied for the tests that follow.
    pagehost::AlertRecorder::Instance().Clear();
}

// A user at the terminal who first types a resolution the dialog refuses:
// the dialog stays open and takes the next one.
class CorrectingUser : public pagehost::DialogUser {
public:
    // Edit returns an empty string when the field takes the text. After the first OK the dialog
    // must still be open, with the resolution widget named as the one refused, and a second OK
    // with a valid value closes it.
    void Answer(pagehost::HostDialog& dialog) override {
        EXPECT_EQ(dialog.Edit("resolution", "nan"), "");
        dialog.Press(kOKButtonWidgetID);
        EXPECT_TRUE(dialog.IsOpen());
        EXPECT_EQ(dialog.RefusedWidget(), kQEX5PRVResolutionWidgetID);
        EXPECT_EQ(dialog.Edit("resolution", "300"), "");
        dialog.Press(kOKButtonWidgetID);
        EXPECT_FALSE(dialog.IsOpen());
    }
};

TEST(QEX5PRVDialogController, ARefusedResolutionKeepsTheDialogOpenForAnother) {
    PluginTestHost test;
    Seed({"150", "true", "false"});
    CorrectingUser user;
    RunDialog(test, user);
    EXPECT_EQ(OptionList(), Kept({"300", "true", "false"}));
    ExpectSettings({300, true, 300, false});
    // Clears the alert raised by the first, refused attempt.
    pagehost::AlertRecorder::Instance().Clear();
}

TEST(QEX5PRVDialogController, AStoredResolutionThatIsNoneIsShownAndStoredAsTheDefault) {
    // Each of these stored values is outside the range or not a number. Opening the dialog shows
    // 72 and writes it back, even though the user cancels.
    for (const char* stored : {"abc", "0", "-5", "nan", "1e9"}) {
        SCOPED_TRACE(stored);
        PluginTestHost test;
        Seed({stored, "false", "true"});
        EXPECT_EQ(RunScript(test, {}, /*ok=*/false), Shown("72", "off", "on"));
        EXPECT_EQ(OptionList(), Kept({"72", "false", "true"}));
    }
}

TEST(QEX5PRVDialogController, TheStoredOptionsOutliveTheSession) {
    // The same home is used by two hosts in turn. The inner scope destroys the first host before
    // the second starts, so only what was stored on disk can carry over.
    pagehost::testing::TempDir home;
    {
        PluginTestHost test({pagelume_test::PluginParts::kShell, home.Path()});
        RunScript(test, {{"resolution", "150"}, {"save-xml", "off"}}, /*ok=*/true);
    }
    PluginTestHost again({pagelume_test::PluginParts::kShell, home.Path()});
    // generate-pdf was never edited, so it holds its default "false".
    EXPECT_EQ(OptionList(), Kept({"150", "false", "false"}));
    EXPECT_EQ(RunScript(again, {}, /*ok=*/false), Shown("150", "off", "off"));
}

TEST(QEX5PRVDialogController, CancelChangesNothing) {
    PluginTestHost test;
    Seed({"150", "false", "true"});
    // Edits are made but Cancel is pressed. Both the option list and the settings must still equal
    // the seed.
    RunScript(test, {{"resolution", "600"}, {"save-xml", "on"}}, /*ok=*/false);
    EXPECT_EQ(OptionList(), Kept({"150", "false", "true"}));
    ExpectSettings({150, false, 150, true});
}

// Edits the resolution, then presses OK with a host fault switched on.
class FaultyUser : public pagehost::DialogUser {
public:
    // Holds the name of a host fault to switch on while OK is pressed.
    explicit FaultyUser(std::string fault) : fFault(std::move(fault)) {}
    void Answer(pagehost::HostDialog& dialog) override {
        EXPECT_EQ(dialog.Edit("resolution", "600"), "");
        EXPECT_EQ(dialog.Edit("save-xml", "on"), "");
        // The fault is on only from here until Answer returns, so the two edits above run without
        // it.
        pagehost::testing::ScopedFault fault(fFault);
        dialog.Press(kOKButtonWidgetID);
    }

private:
    std::string fFault;
};

TEST(QEX5PRVDialogController, WithoutPreferencesOrATransactionOKWritesNothing) {
    // Two faults are tried. The first hides the preferences interface: its name is the
    // missing-interface prefix followed by the hex form of that interface's ID. The second makes
    // beginning a transaction fail.
    const std::string faults[] = {
        pagehost::faults::kMissingInterfacePrefix + pagehost::HexID(IID_IQEX5PRVPREFERENCES.Get()),
        pagehost::faults::kTransactionBeginFails,
    };
    for (const std::string& fault : faults) {
        SCOPED_TRACE(fault);
        PluginTestHost test;
        Seed({"150", "false", "true"});
        FaultyUser user(fault);
        RunDialog(test, user);
        EXPECT_EQ(OptionList(), Kept({"150", "false", "true"}));
        ExpectSettings({150, false, 150, true});
        // Even when the write fails, no transaction may be left open.
        EXPECT_EQ(test.host().Workspace().GetTransactionDepth(), 0);
    }
}

}  // namespace
