// The host's side of the menu actions: one component per session, asked
// about all of its actions before any is performed, and a disabled action
// never performed; the document-save utility saves with the save signals.
#include <gtest/gtest.h>

#include <filesystem>

#include "IActionManager.h"
#include "IDocumentSaveUtils.h"
#include "ISession.h"
#include "InterfacePtr.h"
#include "UtilsBoss.h"
#include "core/Diagnostics.h"
#include "document/DocumentService.h"
#include "ui/ActionManager.h"
#include "ui/ActiveContext.h"
#include "unit/host/ui/UiTestHost.h"

namespace fs = std::filesystem;

namespace {

using namespace ui_test;
using Calls = std::vector<std::string>;

// The manager is one per host; UpdateStates asks the test component for the state of each of its
// two actions and returns them keyed by action id.
TEST(ActionManager, AsksTheComponentAboutAllItsActionsAndPerformsOnlyEnabledOnes) {
    UiTestHost test;
    auto& actions = pagehost::ActionManager::Of(test.host());
    auto ac = pagehost::MakeActiveContext(test.host());

    const auto states = actions.UpdateStates(ac);
    EXPECT_EQ(states.size(), 2u);
    EXPECT_EQ(states.at(kDialogAction), IActionStateList::kEnabledAction)
        << "the host starts every action enabled";
    using Outcome = pagehost::ActionManager::Outcome;
    // Perform asks the component for fresh states before acting, which is why each Perform adds an
    // "update 2" to the log.
    EXPECT_EQ(actions.Perform(ac, kFirstAction), Outcome::Done);

    // From here the component reports the first action as disabled.
    TheLog().firstActionState = IActionStateList::kDisabled_Unselected;
    EXPECT_EQ(actions.Perform(ac, kFirstAction), Outcome::Disabled);
    // An id the component does not own is refused without asking it: the log below gains no entry
    // for it.
    EXPECT_EQ(actions.Perform(ac, 0x7D0FF), Outcome::Disabled) << "no such action";
    // Traced: UpdateStates gives "update 2"; the Done Perform gives "update 2" then "do"; the
    // Disabled Perform gives "update 2" and no "do"; the unknown id adds nothing.
    EXPECT_EQ(TheLog().calls, (Calls{"update 2", "update 2",
                                     "do " + std::to_string(kFirstAction.Get()), "update 2"}));
    // Four queries, yet the component was made once and reused.
    EXPECT_EQ(TheLog().componentsMade, 1) << "one component for the session";
    // No document is open, so the context the component saw held none.
    EXPECT_FALSE(TheLog().hadDocument);

    // The same manager reached through the plug-in interface on the session's application must
    // agree with the host-side calls above.
    InterfacePtr<IApplication> app(GetExecutionContextSession()->QueryApplication());
    InterfacePtr<IActionManager> manager(app, UseDefaultIID());
    ASSERT_TRUE(manager);
    EXPECT_TRUE(manager->IsValidAction(kDialogAction));
    EXPECT_FALSE(manager->IsValidAction(0x7D0FF));
    EXPECT_EQ(manager->GetActionName(kDialogAction), PMString("Settings..."));
    // Still disabled, as set through TheLog() above.
    EXPECT_EQ(manager->GetActionState(ac, kFirstAction), IActionStateList::kDisabled_Unselected);
    EXPECT_EQ(manager->PerformAction(ac, kDialogAction), kSuccess);
}

TEST(ActionManager, TheContextCarriesTheFrontDocument) {
    UiTestHost test;
    pagehost::testing::TempDir dir;
    // Copies every fixture whose name begins with "every_kind"; rfind with position 0 only matches
    // a prefix. The copies go to a temporary directory so the fixtures themselves stay untouched.
    for (const auto& entry : fs::directory_iterator(PAGELUME_FIXTURES)) {
        if (entry.path().filename().string().rfind("every_kind", 0) == 0)
            fs::copy_file(entry.path(), dir.Path() / entry.path().filename());
    }
    auto& documents = pagehost::DocumentService::Of(test.host());
    documents.Open(dir.Path() / "every_kind.json", false);
    auto ac = pagehost::MakeActiveContext(test.host());
    // The active context made after the open carries the document that is now in front.
    ASSERT_NE(ac->GetContextDocument(), nullptr);
    pagehost::ActionManager::Of(test.host()).UpdateStates(ac);
    EXPECT_TRUE(TheLog().hadDocument);
}

// The component saves the front document and, as a plug-in may, pays no
// heed to the answer: the command that performed the action must still
// learn that the save failed.
TEST(ActionManager, AnActionWhoseSaveFailedIsToldApartFromOneThatWasDone) {
    UiTestHost test;
    // Silenced because the read-only case reports a failed save.
    pagehost::Diagnostics::Instance().SetQuiet(true);
    pagehost::testing::TempDir dir;
    for (const auto& entry : fs::directory_iterator(PAGELUME_FIXTURES)) {
        if (entry.path().filename().string().rfind("every_kind", 0) == 0)
            fs::copy_file(entry.path(), dir.Path() / entry.path().filename());
    }
    const fs::path file = dir.Path() / "every_kind.json";
    auto& documents = pagehost::DocumentService::Of(test.host());
    auto& actions = pagehost::ActionManager::Of(test.host());
    // Makes the component save the front document each time the action runs.
    TheLog().savesFrontDocument = true;
    using Outcome = pagehost::ActionManager::Outcome;

    static const struct {
        const char* name;
        fs::perms mode;
        Outcome outcome;
    } cases[] = {
        {"writable", fs::perms::owner_read | fs::perms::owner_write, Outcome::Done},
        {"read-only", fs::perms::owner_read, Outcome::WorkFailed},
        {"writable again", fs::perms::owner_read | fs::perms::owner_write, Outcome::Done},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The mode is set before opening, so a read-only file makes that round's save fail.
        fs::permissions(file, c.mode);
        auto& open = documents.Open(file, false);
        // The component discards the save's answer, yet Perform must still return WorkFailed for
        // the read-only case.
        EXPECT_EQ(actions.Perform(pagehost::MakeActiveContext(test.host()), kFirstAction),
                  c.outcome);
        // Closed each round so the next Open sees the new permissions.
        documents.Close(open, false);
    }
    // What the save returned to the component, one per round, in case order.
    EXPECT_EQ(TheLog().saveAnswers, (std::vector<ErrorCode>{kSuccess, kFailure, kSuccess}));
}

TEST(DocumentSaveUtils, SavesAnOpenDocumentAndReportsWhatItCannotSave) {
    UiTestHost test;
    InterfacePtr<IDocumentSaveUtils> save(
        static_cast<IDocumentSaveUtils*>(UtilsBoss::QueryUtils(IID_IDOCUMENTSAVEUTILS)));
    ASSERT_TRUE(save);
    // A null document cannot be saved.
    EXPECT_EQ(save->DoSave(nullptr), kFailure);

    pagehost::testing::TempDir dir;
    // The fixtures sit in their own subfolder so removing it later leaves the save nowhere to
    // write.
    const fs::path folder = dir.Path() / "docs";
    fs::create_directories(folder);
    for (const auto& entry : fs::directory_iterator(PAGELUME_FIXTURES)) {
        if (entry.path().filename().string().rfind("every_kind", 0) == 0)
            fs::copy_file(entry.path(), folder / entry.path().filename());
    }
    auto& open = pagehost::DocumentService::Of(test.host()).Open(folder / "every_kind.json");
    InterfacePtr<IDocument> document(open.DocumentRef(), UseDefaultIID());
    const auto before = fs::last_write_time(folder / "every_kind.json");
    // Marked modified so a successful save can be seen clearing the flag.
    open.DB().SetModified(true);
    EXPECT_EQ(save->DoSave(document), kSuccess);
    EXPECT_FALSE(open.DB().IsModified()) << "saved";
    // GE rather than GT, since the clock's resolution may not separate the two writes.
    EXPECT_GE(fs::last_write_time(folder / "every_kind.json"), before);

    fs::remove_all(folder);
    // Cleared so the message checked below comes from this save.
    pagehost::Diagnostics::Instance().Clear();
    EXPECT_EQ(save->DoSave(document), kFailure);
    ASSERT_FALSE(pagehost::Diagnostics::Instance().Messages().empty());
    EXPECT_NE(pagehost::Diagnostics::Instance().Messages().back().find("save failed"),
              std::string::npos);
}

}  // namespace
