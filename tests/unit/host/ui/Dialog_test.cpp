// Dialogs built from view resources: the controller fills the widgets, the
// user edits them, OK reaches the controller only through an attached
// observer, validation can keep the dialog open, and Cancel applies nothing.
#include <gtest/gtest.h>

#include <sstream>

#include "IDialogMgr.h"
#include "ISession.h"
#include "InterfacePtr.h"
#include "core/Diagnostics.h"
#include "ui/Dialog.h"
#include "ui/DialogService.h"
#include "ui/DialogUsers.h"
#include "unit/host/ui/UiTestHost.h"

namespace {

using namespace ui_test;
using Calls = std::vector<std::string>;

// Builds the dialog from the plug-in's VIEW resource with the given id; null when the application
// has no dialog manager or the resource gives no dialog.
IDialog* MakeDialog(RsrcID view) {
    InterfacePtr<IApplication> app(GetExecutionContextSession()->QueryApplication());
    InterfacePtr<IDialogMgr> dialogs(app, UseDefaultIID());
    return dialogs ? dialogs->CreateNewDialog(RsrcSpec(PMLocaleId(), kPlugin, kViewRsrcType, view),
                                              IDialog::kMovableModal)
                   : nullptr;
}

// True when any diagnostic message so far contains the text; messages accumulate, so earlier
// reports also match.
bool Reported(const std::string& needle) {
    for (const auto& message : pagehost::Diagnostics::Instance().Messages()) {
        if (message.find(needle) != std::string::npos)
            return true;
    }
    return false;
}

// Answers with a script and returns what it printed.
std::string AnswerScripted(pagehost::Host& host, IDialog* dialog,
                           pagehost::ScriptDialogUser::Edits edits, bool ok,
                           std::string* error = nullptr) {
    std::ostringstream out;
    pagehost::ScriptDialogUser user(std::move(edits), ok, out);
    // While the scope lives, the host hands any opened dialog to this user; Open returns once the
    // user has pressed OK or Cancel.
    pagehost::ScopedDialogUser scope(host, user);
    dialog->Open(nullptr);
    if (error)
        *error = user.Error();
    return out.str();
}

TEST(Dialog, OKHasTheControllerValidateAndApplyWhatTheUserEdited) {
    UiTestHost test;
    IDialog* dialog = MakeDialog(7);
    ASSERT_NE(dialog, nullptr);
    std::string error;
    const std::string shown =
        AnswerScripted(test.host(), dialog, {{"name", "world"}, {"flag", "off"}}, true, &error);
    // Printed before the edits, so it shows the values the controller filled in at initialize.
    EXPECT_EQ(shown, "name: hello\nflag: on\n") << "what the controller filled in";
    EXPECT_EQ(error, "");
    // The observer is attached before initialize and detached last; validate precedes apply.
    EXPECT_EQ(TheLog().calls, (Calls{"attach", "initialize", "validate", "apply", "detach"}));
    EXPECT_EQ(TheLog().appliedName, "world");
    // The edit "off" arrives as the unselected state.
    EXPECT_EQ(TheLog().appliedFlag, ITriStateControlData::kUnselected);
    EXPECT_FALSE(dialog->IsOpen());
    auto* host = pagehost::DialogService::Of(test.host()).LastOpened();
    ASSERT_EQ(host, static_cast<pagehost::HostDialog*>(dialog));
    EXPECT_EQ(host->GetOutcome(), pagehost::HostDialog::Outcome::Applied);
}

TEST(Dialog, CancelAndWrongEditsApplyNothing) {
    static const struct {
        const char* name;
        pagehost::ScriptDialogUser::Edits edits;
        bool ok;
        const char* error;
    } cases[] = {
        {"cancel", {{"name", "world"}}, false, ""},
        {"unknown widget",
         {{"colour", "red"}},
         true,
         "has no widget \"colour\" (it has name, flag)"},
        {"not on or off", {{"flag", "maybe"}}, true, "flag: expected on or off, got \"maybe\""},
        {"left out by its if", {{"gone", "on"}}, true, "has no widget \"gone\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh host per case, so the call log and the last dialog do not carry over.
        UiTestHost test;
        IDialog* dialog = MakeDialog(7);
        ASSERT_NE(dialog, nullptr);
        std::string error;
        AnswerScripted(test.host(), dialog, c.edits, c.ok, &error);
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        // The script stops at the bad edit or at Cancel before the controller is asked to
        // validate, so nothing is applied.
        EXPECT_EQ(TheLog().calls, (Calls{"attach", "initialize", "detach"}));
        EXPECT_EQ(pagehost::DialogService::Of(test.host()).LastOpened()->GetOutcome(),
                  pagehost::HostDialog::Outcome::Cancelled);
    }
}

TEST(Dialog, AFieldTheControllerRefusesKeepsTheDialogOpen) {
    UiTestHost test;
    // The controller's validation will fail on the name field.
    TheLog().refuse = kNameWidget;
    IDialog* dialog = MakeDialog(7);
    std::string error;
    AnswerScripted(test.host(), dialog, {}, true, &error);
    EXPECT_EQ(error, "the dialog refused the value of name");
    // Refused: the dialog stays open, apply is never called, and the script then cancels.
    EXPECT_EQ(TheLog().calls, (Calls{"attach", "initialize", "validate", "detach"}))
        << "refused: not applied; the script then cancels";
}

TEST(Dialog, WithoutAnAttachedObserverOKReachesNoOne) {
    UiTestHost test;
    // OK is pressed, but with no observer attached no one hears it; the host closes the dialog and
    // reports it.
    TheLog().observerAttaches = false;
    IDialog* dialog = MakeDialog(7);
    AnswerScripted(test.host(), dialog, {}, true);
    EXPECT_EQ(TheLog().calls, (Calls{"attach", "initialize", "detach"}));
    EXPECT_TRUE(Reported("was left open; it closes without applying anything"));
    EXPECT_FALSE(dialog->IsOpen());
}

TEST(Dialog, NobodyAtTheTerminalCancelsIt) {
    UiTestHost test;
    // An answerer that cannot answer cancels the dialog and reports why.
    pagehost::NobodyDialogUser nobody;
    pagehost::ScopedDialogUser scope(test.host(), nobody);
    MakeDialog(7)->Open(nullptr);
    EXPECT_EQ(TheLog().calls, (Calls{"attach", "initialize", "detach"}));
    EXPECT_TRUE(Reported("no one can answer it"));
}

// The terminal asks each widget in turn with its current value in brackets, then asks OK or
// Cancel. An empty answer keeps the value and, at the last prompt, means OK; a wrong answer
// ("maybe" for the check box) is asked again, and input that runs out means Cancel.
TEST(Dialog, TheTerminalAsksForEachWidgetThenOKOrCancel) {
    static const struct {
        const char* typed;
        bool applied;
        const char* name;
    } cases[] = {
        {"\n\n\n", true, "hello"},                   // Return keeps every value
        {"there\nmaybe\noff\nok\n", true, "there"},  // a wrong answer is asked again
        {"there\noff\ncancel\n", false, ""},         // Cancel
        {"there\n", false, ""},                      // the input ends: Cancel
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        UiTestHost test;
        std::istringstream in(c.typed);
        std::ostringstream out;
        pagehost::TerminalDialogUser user(in, out);
        pagehost::ScopedDialogUser scope(test.host(), user);
        MakeDialog(7)->Open(nullptr);
        EXPECT_EQ(TheLog().appliedName, c.name);
        EXPECT_EQ(std::find(TheLog().calls.begin(), TheLog().calls.end(), "apply") !=
                      TheLog().calls.end(),
                  c.applied);
        EXPECT_NE(out.str().find("Test Settings\nName [hello]: "), std::string::npos) << out.str();
    }
}

TEST(Dialog, TheControllerIsToldOfWidgetsTheViewLacks) {
    UiTestHost test;
    IDialog* dialog = MakeDialog(7);
    // Writes text into the check box, sets a state on an id the view lacks, then cancels; the host
    // reports each misuse instead of acting on it.
    struct Misuse : pagehost::DialogUser {
        void Answer(pagehost::HostDialog& d) override {
            d.SetText(kFlagWidget, PMString("text into a check box"));
            d.SetState(0x7D099, ITriStateControlData::kSelected);
            d.Press(kCancelButton_WidgetID);
        }
    } user;
    pagehost::ScopedDialogUser scope(test.host(), user);
    dialog->Open(nullptr);
    EXPECT_TRUE(Reported("SetTextControlData: widget 0x7d011 is not a text box"));
    EXPECT_TRUE(Reported("SetTriStateControlData: no widget 0x7d099"));
}

// View 50 does not exist, and views 8 and 9 exist but their class lacks an observer or a dialog
// controller; each gives a null dialog and a report. One host serves all three cases because
// Reported searches every message so far.
TEST(Dialog, AViewThatIsMissingOrWhoseClassIsNoDialogGivesNone) {
    static const struct {
        RsrcID view;
        const char* fault;
    } cases[] = {
        {50, "there is no view resource VIEW 50 of plug-in 0x7d000"},
        {8, "lacks an observer"},
        {9, "lacks a dialog controller"},
    };
    UiTestHost test;
    for (const auto& c : cases) {
        EXPECT_EQ(MakeDialog(c.view), nullptr) << c.view;
        EXPECT_TRUE(Reported(c.fault)) << c.fault;
    }
}

}  // namespace
