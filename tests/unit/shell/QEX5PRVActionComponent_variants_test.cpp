// The menu actions: the state of save without preview, its shortcut, the
// save it runs with the flag up only during the save call, the About text
// of the deliverable and the options dialog it opens.
#include <gtest/gtest.h>

#include <sstream>

#include "CPMUnknown.h"
#include "IActionStateList.h"
#include "IDocument.h"
#include "core/FaultSwitches.h"
#include "testing/FaultSwitch.h"
#include "ui/ActionStateList.h"
#include "ui/ActiveContext.h"
#include "ui/AlertRecorder.h"
#include "ui/Dialog.h"
#include "ui/DialogService.h"
#include "ui/DialogUsers.h"
#include "ui/ShortcutTable.h"
#include "unit/shell/FlagWatch.h"

namespace {

using pagelume_test::FlagAtAfterSave;
using pagelume_test::PluginTestHost;

constexpr ActionID kAbout = kQEX5PRVAboutActionID;
constexpr ActionID kDialog = kQEX5PRVDialogActionID;
constexpr ActionID kSaveWO = kQEX5PRVSaveWithoutPreviewActionID;
// These are the two states every case starts from or expects.
constexpr int16 kOn = IActionStateList::kEnabledAction;
constexpr int16 kOff = IActionStateList::kDisabled_Unselected;

// A document that answers the action's yes-or-no question as told.
class StandInDocument : public CRefCounted<IDocument> {
public:
    // Of the document's methods, only IsWritable shapes the result; the name and path are fixed
    // filler.
    explicit StandInDocument(bool writable) : fWritable(writable) {}
    void GetName(PMString& name) const override { name = PMString("stand-in"); }
    PMString GetFilePath() const override { return PMString("/nowhere/stand-in.json"); }
    bool16 IsWritable() const override { return fWritable ? kTrue : kFalse; }

private:
    bool fWritable;
};

enum class Front { None, Writable, ReadOnly };

// Front::None builds a context whose document is null, the case of no front document.
InterfacePtr<IActiveContext> ContextWith(Front front) {
    if (front == Front::None)
        return pagehost::MakeActiveContext(static_cast<IDocument*>(nullptr));
    InterfacePtr<IDocument> document(new StandInDocument(front == Front::Writable));
    return pagehost::MakeActiveContext(document.get());
}

std::vector<pagehost::Binding> ShortcutsOfSave(PluginTestHost& test) {
    return pagehost::ShortcutTable::Of(test.host()).ShortcutsOf(kSaveWO);
}

// The table shows only the first kSaveWO entry in the list is set, to kOn with a writable front
// document and to kOff otherwise; other actions and any later kSaveWO keep their starting state.
// For "twice, enabled" this means {kOn, kOff, kOff} becomes {kOn, kOn, kOff}.
TEST(QEX5PRVActionComponent, SetsOnlyTheFirstSaveWithoutPreviewEntryAndAlwaysInstallsTheShortcut) {
    static const struct {
        const char* name;
        Front front;
        std::vector<ActionID> actions;
        std::vector<int16> before;
        std::vector<int16> after;
    } cases[] = {
        {"no document", Front::None, {kAbout, kDialog, kSaveWO}, {kOn, kOn, kOn}, {kOn, kOn, kOff}},
        {"writable",
         Front::Writable,
         {kAbout, kDialog, kSaveWO},
         {kOff, kOff, kOff},
         {kOff, kOff, kOn}},
        {"read-only", Front::ReadOnly, {kSaveWO, kAbout}, {kOn, kOff}, {kOff, kOff}},
        {"twice", Front::None, {kSaveWO, kSaveWO}, {kOn, kOn}, {kOff, kOn}},
        {"twice, enabled",
         Front::Writable,
         {kDialog, kSaveWO, kSaveWO},
         {kOn, kOff, kOff},
         {kOn, kOn, kOff}},
        {"without it", Front::Writable, {kAbout, kDialog}, {kOff, kOn}, {kOff, kOn}},
        {"empty", Front::None, {}, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh host for each case keeps the shortcut count of one case from carrying into the
        // next.
        PluginTestHost test;
        auto component = test.Component();
        ASSERT_TRUE(component);
        InterfacePtr<IActionStateList> list = pagehost::MakeActionStateList(c.actions);
        for (int32 i = 0; i < list->Length(); ++i)
            list->SetNthActionState(i, c.before[static_cast<size_t>(i)]);
        component->UpdateActionStates(ContextWith(c.front), list);
        std::vector<int16> after;
        for (int32 i = 0; i < list->Length(); ++i)
            after.push_back(list->GetNthActionState(i));
        EXPECT_EQ(after, c.after);
        // Even the "empty" and "without it" lists expect one binding, so UpdateActionStates
        // installs the shortcut whatever the list holds.
        EXPECT_EQ(ShortcutsOfSave(test).size(), 1u) << "installed whatever the list holds";
    }
}

TEST(QEX5PRVActionComponent, TheShortcutIsCmdShift7UnlessTheActionHasOneAlready) {
    PluginTestHost test;
    auto& table = pagehost::ShortcutTable::Of(test.host());
    // Add_shortcut takes no host, yet its binding appears in this test host's table.
    QEX5PRVActionComponent::add_shortcut();
    auto shortcuts = ShortcutsOfSave(test);
    ASSERT_EQ(shortcuts.size(), 1u);
    EXPECT_EQ(shortcuts[0].context, "DefaultContext");
    EXPECT_EQ(pagehost::FormatShortcut(shortcuts[0].shortcut), "Cmd+Shift+7");
    QEX5PRVActionComponent::add_shortcut();
    EXPECT_EQ(ShortcutsOfSave(test).size(), 1u) << "added once";

    // The user's own shortcut, in whatever context, stays alone.
    table.RemoveAll(kSaveWO, "DefaultContext");
    table.Add(kSaveWO, "TextContext", *pagehost::ParseShortcut("Cmd+Opt+S"));
    QEX5PRVActionComponent::add_shortcut();
    shortcuts = ShortcutsOfSave(test);
    ASSERT_EQ(shortcuts.size(), 1u);
    EXPECT_EQ(pagehost::FormatShortcut(shortcuts[0].shortcut), "Cmd+Opt+S");

    // Removed by the user: back at the next call.
    table.RemoveAll(kSaveWO, "TextContext");
    QEX5PRVActionComponent::add_shortcut();
    shortcuts = ShortcutsOfSave(test);
    ASSERT_EQ(shortcuts.size(), 1u);
    EXPECT_EQ(pagehost::FormatShortcut(shortcuts[0].shortcut), "Cmd+Shift+7");
}

TEST(QEX5PRVActionComponent, MissingHostObjectsLeaveTheShortcutAlone) {
    // With no host at all, the call must return without adding anything or failing.
    QEX5PRVActionComponent::add_shortcut();  // no host at all
    static const char* const hidden[] = {"0xf0180", "0xd203", "0x1610b"};
    for (const char* iid : hidden) {
        SCOPED_TRACE(iid);
        PluginTestHost test;
        {
            pagehost::testing::ScopedFault fault(pagehost::faults::kMissingInterfacePrefix +
                                                 std::string(iid));
            QEX5PRVActionComponent::add_shortcut();
        }
        EXPECT_TRUE(ShortcutsOfSave(test).empty());
    }
}

TEST(QEX5PRVActionComponent, SaveWithoutPreviewRaisesTheFlagOnlyDuringTheSave) {
    // ShellWithFlagWatch adds a responder that records the flag at each after-save signal and
    // starts with an empty record.
    PluginTestHost test(pagelume_test::ShellWithFlagWatch());
    auto component = test.Component();
    test.OpenFixture();
    ASSERT_FALSE(QEX5PRVActionComponent::m_save_wo_preview);
    // One DoAction gives exactly one save, seen with the flag up, and the flag is down again as
    // soon as it returns.
    component->DoAction(pagehost::MakeActiveContext(test.host()), kSaveWO);
    EXPECT_EQ(FlagAtAfterSave(), std::vector<bool>{true}) << "saved once, the flag up";
    EXPECT_FALSE(QEX5PRVActionComponent::m_save_wo_preview);

    // An ordinary save sees the flag down.
    auto& documents = pagehost::DocumentService::Of(test.host());
    // A save made directly through the document service, outside the action, records false.
    documents.Save(*documents.Front());
    EXPECT_EQ(FlagAtAfterSave(), (std::vector<bool>{true, false}));
}

TEST(QEX5PRVActionComponent, SaveWithoutPreviewSavesNothingWithoutAUsableFrontDocument) {
    static const struct {
        const char* name;
        bool open;
        const char* fault;
        bool removeFolder;
    } cases[] = {
        {"no document", false, "", false},
        {"no save utility", true, "missing-interface:0x15f", false},
        {"the write fails", true, "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PluginTestHost test(pagelume_test::ShellWithFlagWatch());
        auto component = test.Component();
        if (c.open)
            test.OpenFixture();
        if (c.removeFolder)
            std::filesystem::remove_all(test.Home() / "docs");
        // A unique_ptr lets the fault exist only for cases that name one, and keeps it in force
        // through DoAction.
        std::unique_ptr<pagehost::testing::ScopedFault> fault;
        if (*c.fault)
            fault = std::make_unique<pagehost::testing::ScopedFault>(c.fault);
        component->DoAction(pagehost::MakeActiveContext(test.host()), kSaveWO);
        EXPECT_TRUE(FlagAtAfterSave().empty()) << "no after-save signal";
        // In every case the flag is down afterwards, even when the save never started or failed
        // part way.
        EXPECT_FALSE(QEX5PRVActionComponent::m_save_wo_preview) << "down however the save ends";
    }
}

TEST(QEX5PRVActionComponent, AboutShowsTheTextStoredUnderTheDeliverablesKey) {
    PluginTestHost test;
    const std::string text = test.StringOf(kQEX5PRVAboutBoxStringKey);
    ASSERT_FALSE(text.empty()) << "the resource file holds the About text under its key";
    EXPECT_NE(text.find(PAGELUME_DELIVERABLE), std::string::npos) << text;
    // Clearing the recorder before the action makes the single alert counted its own; clearing it
    // afterwards leaves the shared recorder empty for later tests.
    pagehost::AlertRecorder::Instance().Clear();
    test.Component()->DoAction(pagehost::MakeActiveContext(test.host()), kAbout);
    const auto& alerts = pagehost::AlertRecorder::Instance().Alerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].message, text);
    EXPECT_EQ(alerts[0].buttons, std::vector<std::string>{"OK"});
    pagehost::AlertRecorder::Instance().Clear();
}

TEST(QEX5PRVActionComponent, TheDialogActionOpensViewFiftyWithItsWidgets) {
    PluginTestHost test;
    std::ostringstream shown;
    // The scripted user has no steps and does not press OK; whatever the dialog shows goes to
    // `shown`, and the dialog ends closed.
    pagehost::ScriptDialogUser user({}, /*ok=*/false, shown);
    pagehost::ScopedDialogUser scope(test.host(), user);
    test.Component()->DoAction(pagehost::MakeActiveContext(test.host()), kDialog);
    const pagehost::HostDialog* dialog = pagehost::DialogService::Of(test.host()).LastOpened();
    ASSERT_NE(dialog, nullptr);
    std::vector<uint32> widgets;
    for (const auto& field : dialog->Fields())
        widgets.push_back(field.def.id.Get());
#if PAGELUME_WITH_PDF
    EXPECT_EQ(widgets,
              (std::vector<uint32>{kQEX5PRVPrefix + 7, kQEX5PRVPrefix + 8, kQEX5PRVPrefix + 9}));
#else
    EXPECT_EQ(widgets, (std::vector<uint32>{kQEX5PRVPrefix + 7, kQEX5PRVPrefix + 8}));
#endif
    EXPECT_FALSE(dialog->IsOpen());
}

TEST(QEX5PRVActionComponent, OtherActionsDoNothing) {
    PluginTestHost test(pagelume_test::ShellWithFlagWatch());
    test.OpenFixture();
    pagehost::AlertRecorder::Instance().Clear();
    // No alert, no dialog and no save must follow this id, so the action handles only the About,
    // dialog and save ids.
    test.Component()->DoAction(pagehost::MakeActiveContext(test.host()), kQEX5PRVPrefix + 3);
    EXPECT_TRUE(pagehost::AlertRecorder::Instance().Alerts().empty());
    EXPECT_EQ(pagehost::DialogService::Of(test.host()).OpenedCount(), 0);
    EXPECT_TRUE(FlagAtAfterSave().empty());
}

}  // namespace
