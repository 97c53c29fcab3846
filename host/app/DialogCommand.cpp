// `pagehost dialog [--set NAME=VALUE]... [--ok | --cancel] [--menu PATH]`:
// picks the menu item that opens a dialog (the only one the loaded plug-ins
// declare, or PATH) and answers the dialog: at the terminal when no option
// is given, else from the options: the widgets are printed as the dialog
// shows them ("name: value"), the edits made, and OK or Cancel pressed.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <memory>

#include "app/ActionOutcome.h"
#include "app/AppCommand.h"
#include "app/NoPlugin.h"
#include "core/Diagnostics.h"
#include "core/Host.h"
#include "core/WorkspaceStore.h"
#include "ui/ActionManager.h"
#include "ui/ActiveContext.h"
#include "ui/Dialog.h"
#include "ui/DialogService.h"
#include "ui/DialogUsers.h"
#include "ui/UiResources.h"

namespace pagehost::app {
namespace {

struct DialogArgs {
    std::vector<std::string> sets;
    bool ok = false;
    bool cancel = false;
    std::string menu;
};

int Misuse(const std::string& text) {
    std::fprintf(stderr, "pagehost: dialog: %s\n", text.c_str());
    return kExitMisuse;
}

// The menu item whose action opens the dialog, or null with the failure
// in `why`.
const MenuItem* DialogItem(Host& host, const std::string& path, std::string& why) {
    const auto& resources = UiResources::Of(host);
    if (!path.empty()) {
        const MenuItem* item = resources.FindMenuItem(path);
        if (!item)
            why = "no menu item \"" + path + "\" (pagehost menu list shows them)";
        return item;
    }
    std::vector<const MenuItem*> found;
    for (const MenuItem& item : resources.Menus()) {
        const ActionDef* action = resources.FindAction(item.action);
        if (!action || !action->opensDialog)
            continue;
        if (std::none_of(found.begin(), found.end(),
                         [&](const MenuItem* f) { return f->action == item.action; }))
            found.push_back(&item);
    }
    if (found.empty()) {
        why = "no loaded plug-in has a menu item that opens a dialog";
        return nullptr;
    }
    if (found.size() > 1) {
        why = "several menu items open dialogs (";
        for (size_t i = 0; i < found.size(); ++i)
            why += (i ? ", \"" : "\"") + found[i]->path + "\"";
        why += "): choose one with --menu";
        return nullptr;
    }
    return found.front();
}

// Holds the workspace's write faults while the dialog runs: options that the
// user confirmed but that could not be stored fail the command with the
// fault itself. A fault no one takes is reported as the store would have.
class HeldStoreFault {
public:
    explicit HeldStoreFault(WorkspaceStore& store) : fStore(store) { fStore.HoldFaults(); }
    ~HeldStoreFault() {
        if (fTaken)
            return;
        if (const std::string fault = fStore.TakeHeldFault(); !fault.empty())
            Diagnostics::Instance().Report(fault + "; the workspace keeps its last saved state");
    }
    HeldStoreFault(const HeldStoreFault&) = delete;
    HeldStoreFault& operator=(const HeldStoreFault&) = delete;

    std::string Take() {
        fTaken = true;
        return fStore.TakeHeldFault();
    }

private:
    WorkspaceStore& fStore;
    bool fTaken = false;
};

int RunDialog(Host& host, const DialogArgs& args) {
    const bool scripted = args.ok || args.cancel || !args.sets.empty();
    if (scripted && !args.ok && !args.cancel)
        return Misuse("give --ok or --cancel with --set");
    if (!scripted && !::isatty(STDIN_FILENO)) {
        return Misuse(
            "standard input is not a terminal: answer with --set NAME=VALUE and --ok or --cancel");
    }
    ScriptDialogUser::Edits edits;
    for (const std::string& set : args.sets) {
        const auto equals = set.find('=');
        if (equals == std::string::npos || equals == 0)
            return Misuse("--set " + set + ": expected NAME=VALUE");
        edits.emplace_back(set.substr(0, equals), set.substr(equals + 1));
    }
    if (NoPluginLoaded(host, "there is no dialog", "dialog"))
        return kExitFailure;
    std::string why;
    const MenuItem* item = DialogItem(host, args.menu, why);
    if (!item)
        return Fail(why);

    ScriptDialogUser script(std::move(edits), args.ok, std::cout);
    std::unique_ptr<ScopedDialogUser> scope;
    if (scripted)
        scope = std::make_unique<ScopedDialogUser>(host, script);
    auto& dialogs = DialogService::Of(host);
    const int32 opened = dialogs.OpenedCount();
    HeldStoreFault held(host.Store());
    if (const int status = ExitStatusOf(
            ActionManager::Of(host).Perform(MakeActiveContext(host), item->action), item->path);
        status != kExitOK)
        return status;
    std::cout.flush();
    if (dialogs.OpenedCount() == opened)
        return Fail("the menu item \"" + item->path + "\" opened no dialog");
    if (!script.Error().empty())
        return Fail(script.Error() + "; the dialog was cancelled");
    const HostDialog* dialog = dialogs.LastOpened();
    if (dialog && dialog->GetOutcome() == HostDialog::Outcome::Applied) {
        if (const std::string fault = held.Take(); !fault.empty())
            return Fail("the options were not stored: " + fault);
    }
    return kExitOK;
}

CommandRun SetupDialog(CLI::App& sub) {
    auto args = std::make_shared<DialogArgs>();
    sub.add_option("--set", args->sets, "Set the widget NAME to VALUE (on/off for check boxes)")
        ->type_name("NAME=VALUE");
    auto* ok = sub.add_flag("--ok", args->ok, "Press OK");
    auto* cancel = sub.add_flag("--cancel", args->cancel, "Press Cancel");
    ok->excludes(cancel);
    sub.add_option("--menu", args->menu, "The menu item that opens the dialog");
    return [args](Host& host) { return RunDialog(host, *args); };
}

const AppCommand gDialog("dialog", "Open a plug-in's dialog and answer it", SetupDialog);

}  // namespace
}  // namespace pagehost::app
