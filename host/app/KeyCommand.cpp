// `pagehost key TEXT [DOC]`: presses the shortcut TEXT ("Cmd+Shift+7"), with
// DOC open in front: the host first brings the action states up to date
// (as it does while idle), then performs the action bound to TEXT in
// "DefaultContext" when it is enabled.
// `pagehost key TEXT --bind PATH`: the user's own shortcut: TEXT becomes the
// shortcut of the menu item PATH in "DefaultContext", in place of the ones
// it had there.
// `pagehost key TEXT --unbind`: the user removes the shortcut TEXT.
// Shortcuts persist in the home folder (shortcuts.json).
#include <cstdio>
#include <memory>

#include "app/ActionOutcome.h"
#include "app/AppCommand.h"
#include "app/FrontDocument.h"
#include "core/Host.h"
#include "ui/ActionManager.h"
#include "ui/ActiveContext.h"
#include "ui/ShortcutTable.h"
#include "ui/UiResources.h"

namespace pagehost::app {
namespace {

constexpr const char* kContext = "DefaultContext";

struct KeyArgs {
    std::string text;
    std::string doc;
    std::string bind;
    bool unbind = false;
};

std::string PathOf(Host& host, ActionID action) {
    const MenuItem* item = UiResources::Of(host).MenuItemOf(action);
    return item ? item->path : HexID(action.Get());
}

int Key(Host& host, const KeyArgs& args) {
    std::string why;
    const auto shortcut = ParseShortcut(args.text, &why);
    if (!shortcut) {
        std::fprintf(stderr, "pagehost: key: \"%s\" is not a shortcut: %s\n", args.text.c_str(),
                     why.c_str());
        return kExitMisuse;
    }
    auto& table = ShortcutTable::Of(host);
    const std::string text = FormatShortcut(*shortcut);
    // A change that the shortcuts file does not hold would be gone in the next
    // session: the command fails (the table has reported the write's fault).
    if (args.unbind) {
        if (!table.Remove(kContext, *shortcut))
            return Fail("no action has the shortcut " + text);
        return table.Saved() ? kExitOK : kExitFailure;
    }
    if (!args.bind.empty()) {
        const MenuItem* item = UiResources::Of(host).FindMenuItem(args.bind);
        if (!item)
            return Fail("no menu item \"" + args.bind + "\" (pagehost menu list shows them)");
        table.Rebind(item->action, kContext, *shortcut);
        if (!table.Saved())
            return kExitFailure;
        std::printf("%s\t%s\n", text.c_str(), item->path.c_str());
        return kExitOK;
    }

    FrontDocument document(host, args.doc);
    auto& actions = ActionManager::Of(host);
    actions.UpdateStates(MakeActiveContext(host));
    const ActionID action = table.Find(kContext, *shortcut);
    if (action == kInvalidActionID)
        return Fail("no action has the shortcut " + text);
    const ActionManager::Outcome outcome = actions.Perform(MakeActiveContext(host), action);
    return ExitStatusOf(outcome, PathOf(host, action), text + ": ");
}

CommandRun SetupKey(CLI::App& sub) {
    auto args = std::make_shared<KeyArgs>();
    sub.add_option("TEXT", args->text, "The shortcut, e.g. Cmd+Shift+7")->required();
    auto* doc = sub.add_option("DOC", args->doc, "Document to open in front first");
    auto* bind = sub.add_option("--bind", args->bind,
                                "Make TEXT the shortcut of this menu item (in place of its own)");
    auto* unbind = sub.add_flag("--unbind", args->unbind, "Remove the shortcut TEXT");
    bind->excludes(unbind)->excludes(doc);
    unbind->excludes(doc);
    return [args](Host& host) { return Key(host, *args); };
}

const AppCommand gKey("key", "Press a keyboard shortcut, or bind or unbind one", SetupKey);

}  // namespace
}  // namespace pagehost::app
