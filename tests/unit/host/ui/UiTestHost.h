// A running host with a small test plug-in registered in process: an action
// component and a dialog (controller and observer) whose calls are logged,
// and the user-interface sections of a resource file for them.
#pragma once

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "CDialogController.h"
#include "CDialogObserver.h"
#include "HostIDs.h"
#include "IActionComponent.h"
#include "IActionStateList.h"
#include "IActiveContext.h"
#include "IDocument.h"
#include "IDocumentSaveUtils.h"
#include "InterfaceFactory.h"
#include "InterfacePtr.h"
#include "UtilsBoss.h"
#include "core/ObjectModel.h"
#include "support/StandInRecord.h"
#include "testing/TestHost.h"
#include "ui/UiResources.h"

namespace ui_test {

// The plug-in, class and action IDs are of different kinds, so kPlugin and kComponentBoss can
// share one value.
constexpr PluginID kPlugin = 0x7D000;
constexpr ClassID kComponentBoss = 0x7D000;
constexpr ClassID kDialogBoss = 0x7D001;
constexpr ClassID kControllerOnlyBoss = 0x7D002;
constexpr ImplementationID kComponentImpl = 0x7D001;
constexpr ImplementationID kControllerImpl = 0x7D002;
constexpr ImplementationID kObserverImpl = 0x7D003;
constexpr ActionID kFirstAction = 0x7D001;
constexpr ActionID kDialogAction = 0x7D002;
constexpr WidgetID kNameWidget = 0x7D010;
constexpr WidgetID kFlagWidget = 0x7D011;

// What the test objects did, and what they are told to do.
struct Log {
    // Each callback appends a short entry such as "update N", "do N", "initialize" or "attach", so
    // tests compare the exact sequence of calls.
    std::vector<std::string> calls;
    int componentsMade = 0;
    // The state that UpdateActionStates writes for kFirstAction. Other actions in the list are
    // left as they were.
    int16 firstActionState = IActionStateList::kEnabledAction;  // set by the component
    bool hadDocument = false;
    bool savesFrontDocument = false;  // DoAction saves the context's document
    // One DoSave result per DoAction, collected only while savesFrontDocument is set.
    std::vector<ErrorCode> saveAnswers;
    // ValidateDialogFields returns this value unchanged, so a test sets the validation answer by
    // assigning it.
    WidgetID refuse = kInvalidWidgetID;  // what validation answers
    // When this is false, AutoAttach still logs "attach" but skips the base class attach.
    bool observerAttaches = true;
    std::string appliedName;
    ITriStateControlData::TriState appliedFlag = ITriStateControlData::kUnknown;
};
// A single static Log shared by every test object. UiTestHost resets it when constructed, so no
// test sees another test's calls.
inline Log& TheLog() {
    static Log log;
    return log;
}

class TestComponent : public CActionComponent {
public:
    // Counts constructions, so a test can tell how many times the host made the component.
    explicit TestComponent(IPMUnknown* boss) : CActionComponent(boss) { ++TheLog().componentsMade; }
    void UpdateActionStates(IActiveContext* ac, IActionStateList* list, SysPoint,
                            IPMUnknown*) override {
        // Logs the list length before any states are set.
        TheLog().calls.push_back("update " + std::to_string(list->Length()));
        // True only when a context was passed and that context has a document.
        TheLog().hadDocument = ac && ac->GetContextDocument();
        for (int32 i = 0; i < list->Length(); ++i) {
            if (list->GetNthAction(i) == kFirstAction)
                list->SetNthActionState(i, TheLog().firstActionState);
        }
    }
    void DoAction(IActiveContext* ac, ActionID id, SysPoint, IPMUnknown*) override {
        TheLog().calls.push_back("do " + std::to_string(id.Get()));
        if (TheLog().savesFrontDocument) {
            // Saves the context's document through the save utility, which gives the test each
            // answer from DoSave.
            InterfacePtr<IDocumentSaveUtils> save(
                static_cast<IDocumentSaveUtils*>(UtilsBoss::QueryUtils(IID_IDOCUMENTSAVEUTILS)));
            TheLog().saveAnswers.push_back(save->DoSave(ac->GetContextDocument()));
        }
    }
};

class TestController : public CDialogController {
public:
    explicit TestController(IPMUnknown* boss) : CDialogController(boss) {}
    // Presets the name to "hello" and the flag to true. ApplyDialogFields later reads both widgets
    // back into the log, so a test sees whatever the dialog held when it was applied.
    void InitializeDialogFields(IActiveContext*) override {
        TheLog().calls.push_back("initialize");
        SetTextControlData(kNameWidget, PMString("hello"));
        SetTriStateControlData(kFlagWidget, kTrue);
    }
    WidgetID ValidateDialogFields(IActiveContext*) override {
        TheLog().calls.push_back("validate");
        return TheLog().refuse;
    }
    void ApplyDialogFields(IActiveContext*, const WidgetID&) override {
        TheLog().calls.push_back("apply");
        TheLog().appliedName = GetTextControlData(kNameWidget).GetPlatformString();
        TheLog().appliedFlag = GetTriStateControlData(kFlagWidget);
    }
};

class TestObserver : public CDialogObserver {
public:
    explicit TestObserver(IPMUnknown* boss) : CDialogObserver(boss) {}
    void AutoAttach() override {
        TheLog().calls.push_back("attach");
        if (TheLog().observerAttaches)
            CDialogObserver::AutoAttach();
    }
    void AutoDetach() override {
        TheLog().calls.push_back("detach");
        CDialogObserver::AutoDetach();
    }
};

using pagelume::test::StandInRecord;

// The user-interface sections of the test plug-in.
inline nlohmann::json Sections() {
    // View 7 uses kDialogBoss (controller and observer), view 8 uses kControllerOnlyBoss (no
    // observer), and view 9 uses kComponentBoss, which has no controller. The "gone" widget is
    // dropped because of "if": 0, which leaves 3 views and 2 widgets in view 7.
    return nlohmann::json::parse(R"({
      "actions": [
        { "id": "0x7D001", "component": "0x7D000", "name": "First" },
        { "id": "0x7D002", "component": "0x7D000", "name": "Settings...", "dialog": true } ],
      "menus": [ { "menu": "Test", "action": "0x7D001" },
                 { "menu": "Test:Sub", "action": "0x7D002" } ],
      "views": [
        { "type": "VIEW", "id": 7, "class": "0x7D001", "title": "Test Settings",
          "widgets": [
            { "id": "0x7D010", "name": "name", "kind": "text", "label": "Name" },
            { "id": "0x7D011", "name": "flag", "kind": "checkbox", "label": "Flag" },
            { "id": "0x7D012", "name": "gone", "kind": "checkbox", "label": "Gone", "if": 0 } ] },
        { "type": "VIEW", "id": 8, "class": "0x7D002", "title": "No Observer", "widgets": [] },
        { "type": "VIEW", "id": 9, "class": "0x7D000", "title": "Not A Dialog", "widgets": [] } ]
    })");
}

class UiTestHost {
public:
    // The order matters: reset the log, register the test classes with the object model, start the
    // host, and only then add the sections. Loading the sections checks that an action's component
    // class carries an action component, so the classes must already be registered.
    explicit UiTestHost(nlohmann::json sections = Sections()) : fTest({}, {}, false) {
        TheLog() = Log();
        auto& model = pagehost::ObjectModel::Instance();
        pagehost::ObjectModel::Staging staging;
        staging.plugin = kPlugin;
        staging.implementations = {{StandInRecord<TestComponent>(kComponentImpl), kPlugin},
                                   {StandInRecord<TestController>(kControllerImpl), kPlugin},
                                   {StandInRecord<TestObserver>(kObserverImpl), kPlugin}};
        staging.classes = {
            {kComponentBoss, "kTestComponentBoss", {{IID_IACTIONCOMPONENT, kComponentImpl}}},
            {kDialogBoss,
             "kTestDialogBoss",
             {{IID_IDIALOGCONTROLLER, kControllerImpl}, {IID_IOBSERVER, kObserverImpl}}},
            {kControllerOnlyBoss,
             "kTestControllerOnlyBoss",
             {{IID_IDIALOGCONTROLLER, kControllerImpl}}},
        };
        // Check reports any fault before Commit changes the model, and a fault makes construction
        // throw.
        if (const std::string fault = model.Check(staging); !fault.empty())
            throw std::runtime_error("cannot register the test plug-in: " + fault);
        model.Commit(std::move(staging));
        fTest.host().Start();
        pagehost::UiResources::Of(fTest.host()).Add("test.rsrc.json", kPlugin, sections);
    }
    // The host shuts down while the plug-in's classes are still registered. Removing the plug-in
    // afterwards lets the next UiTestHost register it again.
    ~UiTestHost() {
        fTest.Shutdown();
        pagehost::ObjectModel::Instance().RemovePlugin(kPlugin);
    }
    // Copying is deleted, because a copy's destructor would shut the host down and remove the
    // plug-in a second time.
    UiTestHost(const UiTestHost&) = delete;
    UiTestHost& operator=(const UiTestHost&) = delete;

    pagehost::Host& host() { return fTest.host(); }
    const std::filesystem::path& Home() const { return fTest.Home(); }

private:
    pagehost::testing::TestHost fTest;
};

}  // namespace ui_test
