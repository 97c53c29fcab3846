// `pagehost menu list`: the menu items of the loaded plug-ins, one a line:
//     PATH <tab> ACTION ID <tab> enabled|disabled <tab> SHORTCUTS
// as the host shows them now (it asks the action components first).
// `pagehost menu run PATH [DOC]`: picks the menu item PATH, with DOC open
// in front (closed again afterwards).
#include <cstdio>
#include <memory>

#include "IActionStateList.h"
#include "app/ActionOutcome.h"
#include "app/AppCommand.h"
#include "app/NoPlugin.h"
#include "app/FrontDocument.h"
#include "core/Host.h"
#include "core/ObjectModel.h"
#include "ui/ActionManager.h"
#include "ui/ActiveContext.h"
#include "ui/ShortcutTable.h"
#include "ui/UiResources.h"

namespace pagehost::app {
namespace {

// Joins the action's shortcuts with ", " in the table's order, adding the context in parentheses
// for any binding outside "DefaultContext". Answers an empty string when the action has none.
std::string ShortcutsText(Host& host, ActionID action) {
    std::string text;
    for (const Binding& binding : ShortcutTable::Of(host).ShortcutsOf(action)) {
        text += text.empty() ? "" : ", ";
        text += FormatShortcut(binding.shortcut);
        if (binding.context != "DefaultContext")
            text += " (" + binding.context + ")";
    }
    return text;
}

int ListMenus(Host& host) {
    // Having no plug-in is not a failure for listing: the hint goes to standard error and the
    // status is 0.
    if (NoPluginLoaded(host, "there are no menu items", "menu list"))
        return kExitOK;
    const auto& resources = UiResources::Of(host);
    // States are computed once for the current context; an item whose action is missing from the
    // answered map counts as disabled.
    const auto states = ActionManager::Of(host).UpdateStates(MakeActiveContext(host));
    for (const MenuItem& item : resources.Menus()) {
        const auto state = states.find(item.action);
        const bool enabled =
            state != states.end() && (state->second & IActionStateList::kEnabledAction);
        const std::string shortcuts = ShortcutsText(host, item.action);
        // The tab before the shortcuts is printed only when there are some, so an item without
        // shortcuts ends after its state.
        std::printf("%s\t%s\t%s%s%s\n", item.path.c_str(), HexID(item.action.Get()).c_str(),
                    enabled ? "enabled" : "disabled", shortcuts.empty() ? "" : "\t",
                    shortcuts.c_str());
    }
    return kExitOK;
}

struct RunArgs {
    std::string path;
    std::string doc;
};

int RunMenu(Host& host, const RunArgs& args) {
    const MenuItem* item = UiResources::Of(host).FindMenuItem(args.path);
    // The plug-in check runs only when the path is not found. With no plug-in loaded the load hint
    // replaces the plain "no menu item" failure, and both fail with status 1.
    if (!item && NoPluginLoaded(host, "there are no menu items", "menu list"))
        return kExitFailure;
    if (!item)
        return Fail("no menu item \"" + args.path + "\" (pagehost menu list shows them)");
    // Opened only after the item is found, so a wrong path never opens DOC. An empty DOC opens
    // nothing, and the document is closed when this goes out of scope after Perform.
    FrontDocument document(host, args.doc);
    return ExitStatusOf(ActionManager::Of(host).Perform(MakeActiveContext(host), item->action),
                        args.path);
}

CommandRun SetupMenu(CLI::App& sub) {
    // Exactly one of list or run must be given, so a run that did not parse list must be run.
    sub.require_subcommand(1, 1);
    CLI::App* list =
        sub.add_subcommand("list", "List the menu items with their action, state and shortcuts");
    CLI::App* run = sub.add_subcommand("run", "Pick a menu item, with DOC open in front");
    auto args = std::make_shared<RunArgs>();
    run->add_option("PATH", args->path, "The item's menu path, e.g. \"File:Save Without Preview\"")
        ->required();
    run->add_option("DOC", args->doc, "Document to open in front first (closed afterwards)");
    // The closure keeps `list` to tell after parsing which subcommand was chosen; `args` holds
    // run's PATH and DOC.
    return [list, args](Host& host) {
        return list->parsed() ? ListMenus(host) : RunMenu(host, *args);
    };
}

const AppCommand gMenu("menu", "The plug-ins' menu items: list them, or pick one", SetupMenu);

}  // namespace
}  // namespace pagehost::app
