// The user-interface sections of a resource file: what a good one gives the
// host, and the fault a broken one is refused for (file and JSON path).
#include <gtest/gtest.h>

#include "core/HostError.h"
#include "ui/UiResources.h"
#include "unit/host/ui/UiTestHost.h"

namespace {

using namespace ui_test;

// These resources come from Sections() in UiTestHost.h. A menu path joins the menu with the action
// name: "Test" plus "First" gives "Test:First", and "Test:Sub" plus "Settings..." gives
// "Test:Sub:Settings...".
TEST(UiResources, GivesActionsMenuPathsAndViewsWithTheirWidgets) {
    UiTestHost test;
    const auto& resources = pagehost::UiResources::Of(test.host());
    ASSERT_EQ(resources.Actions().size(), 2u);
    EXPECT_EQ(resources.Actions()[1].name, "Settings...");
    EXPECT_TRUE(resources.Actions()[1].opensDialog);
    EXPECT_FALSE(resources.Actions()[0].opensDialog);
    EXPECT_EQ(resources.Actions()[0].plugin, kPlugin);

    ASSERT_EQ(resources.Menus().size(), 2u);
    EXPECT_EQ(resources.Menus()[0].path, "Test:First");
    EXPECT_EQ(resources.Menus()[1].path, "Test:Sub:Settings...");
    EXPECT_EQ(resources.FindMenuItem("Test:Sub:Settings...")->action, kDialogAction);
    // FindMenuItem matches only a whole path, so skipping the "Sub" level finds nothing.
    EXPECT_EQ(resources.FindMenuItem("Test:Settings..."), nullptr);

    const pagehost::ViewDef* view = resources.FindView(kPlugin, kViewRsrcType, 7);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->cls, kDialogBoss);
    // The third widget, "gone", is declared with "if": 0 and so is dropped.
    ASSERT_EQ(view->widgets.size(), 2u) << "a widget whose \"if\" is 0 is left out";
    EXPECT_EQ(view->widgets[0].kind, pagehost::WidgetKind::Text);
    EXPECT_EQ(view->widgets[1].name, "flag");
    // A view is looked up by plug-in, type and ID together. View 50 is not declared, and plug-in
    // 0x7E000 declares no views.
    EXPECT_EQ(resources.FindView(kPlugin, kViewRsrcType, 50), nullptr);
    EXPECT_EQ(resources.FindView(0x7E000, kViewRsrcType, 7), nullptr) << "views are per plug-in";
    // FourCharCode spells kViewRsrcType as "VIEW", the text the sections use for "type".
    EXPECT_EQ(pagehost::FourCharCode(kViewRsrcType), "VIEW");
}

// Each case is a broken sections document and the fault phrase, which starts with the JSON path.
// Some faults depend on what test.rsrc.json already holds: 0x7D001 is kDialogBoss, which carries
// no action component, and the ID is already kFirstAction, while "Test:First" already exists. Hex
// values are reported in lower case.
TEST(UiResources, RefusesABrokenSectionNamingTheFileAndWhere) {
    static const struct {
        const char* sections;
        const char* fault;
    } cases[] = {
        {R"({"actions": {}})", "actions: expected an array"},
        {R"({"actions": [{"id": 1, "component": "0x7D000"}]})", "actions[0].name: missing"},
        {R"({"actions": [{"id": 1, "component": "0x7D000", "name": "A", "key": "Cmd+A"}]})",
         "actions[0].key: unknown field"},
        {R"({"actions": [{"id": 1, "component": "0x7D001", "name": "A"}]})",
         "actions[0].component: class 0x7d001 carries no action component"},
        {R"({"actions": [{"id": "0x7D001", "component": "0x7D000", "name": "A"}]})",
         "actions[0].id: action 0x7d001 is declared twice"},
        {R"({"actions": [{"id": 1, "component": "0x7D000", "name": "A"},
                         {"id": 1, "component": "0x7D000", "name": "B"}]})",
         "actions[1].id: action 0x1 is declared twice"},
        {R"({"actions": [{"id": 1, "component": "0x7D000", "name": "A:B"}]})",
         "actions[0].name: a menu item's name holds no colon"},
        {R"({"actions": [{"id": 1, "component": "0x7D000", "name": "A", "dialog": "yes"}]})",
         "actions[0].dialog: expected true, false, 0 or 1"},
        {R"({"menus": [{"menu": "Test", "action": 1}]})",
         "menus[0].action: 0x1 is not an action of this file"},
        {R"({"actions": [{"id": 1, "component": "0x7D000", "name": "A"}],
             "menus": [{"menu": "M", "action": 1}, {"menu": "M", "action": 1}]})",
         "menus[1]: the menu item \"M:A\" is there twice"},
        {R"({"actions": [{"id": 1, "component": "0x7D000", "name": "First"}],
             "menus": [{"menu": "Test", "action": 1}]})",
         "menus[0]: the menu item \"Test:First\" is there twice"},
        {R"({"views": [{"type": "VIEWS", "id": 1, "class": 1, "title": "T", "widgets": []}]})",
         "views[0].type: expected a four-character code"},
        {R"({"views": [{"type": "VIEW", "id": -1, "class": 1, "title": "T", "widgets": []}]})",
         "views[0].id: expected an integer from 0 to 2147483647"},
        {R"({"views": [{"type": "VIEW", "id": 1, "class": 1, "title": "T", "widgets": [
              {"id": 2, "name": "Two Words", "kind": "text", "label": "L"}]}]})",
         "views[0].widgets[0].name: \"Two Words\" is not a widget name"},
        {R"({"views": [{"type": "VIEW", "id": 1, "class": 1, "title": "T", "widgets": [
              {"id": 2, "name": "a", "kind": "slider", "label": "L"}]}]})",
         "views[0].widgets[0].kind: expected \"text\" or \"checkbox\""},
        {R"({"views": [{"type": "VIEW", "id": 1, "class": 1, "title": "T", "widgets": [
              {"id": 2, "name": "a", "kind": "text", "label": "L"},
              {"id": 2, "name": "b", "kind": "text", "label": "L"}]}]})",
         "views[0].widgets[1].id: widget 0x2 is there twice"},
        {R"({"views": [{"type": "VIEW", "id": 1, "class": 1, "title": "T", "widgets": [
              {"id": 2, "name": "a", "kind": "text", "label": "L", "if": 2}]}]})",
         "views[0].widgets[0].if: expected true, false, 0 or 1"},
        {R"({"views": [{"type": "VIEW", "id": 1, "class": 1, "title": "T", "widgets": []},
                       {"type": "VIEW", "id": 1, "class": 1, "title": "U", "widgets": []}]})",
         "views[1]: view VIEW 1 is there twice"},
    };
    UiTestHost test;
    auto& resources = pagehost::UiResources::Of(test.host());
    for (const auto& c : cases) {
        try {
            // Each Add must throw a HostError. Adding the sections under plug-in 0x7E000 keeps
            // them apart from kPlugin's own.
            resources.Add("broken.rsrc.json", 0x7E000, nlohmann::json::parse(c.sections));
            ADD_FAILURE() << "accepted " << c.sections;
        } catch (const pagehost::HostError& e) {
            const std::string message = e.what();
            // rfind with position 0 returns 0 only when the message begins with the file name.
            EXPECT_EQ(message.rfind("broken.rsrc.json: ", 0), 0u) << message;
            EXPECT_NE(message.find(c.fault), std::string::npos) << message;
        }
        // The counts stay at what test.rsrc.json gave (2 actions, 3 views), so a refused file
        // commits nothing, not even the entries before its fault.
        EXPECT_EQ(resources.Actions().size(), 2u) << "a refused file adds nothing";
        EXPECT_EQ(resources.Views().size(), 3u);
    }
}

}  // namespace
