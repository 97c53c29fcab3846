// The user-interface sections of the plug-ins' resource files:
//
//   "actions": [ { "id": ID, "component": CLASS, "name": "Options...",
//                  "dialog": true } ]         the action opens a dialog (optional)
//   "menus":   [ { "menu": "Plug-Ins:Pagelume", "action": ID } ]
//                the item's path is the menu's path, a colon and the action's name
//   "views":   [ { "type": "VIEW", "id": 50, "class": CLASS, "title": "…",
//                  "widgets": [ { "id": ID, "name": "resolution",
//                                 "kind": "text" | "checkbox", "label": "…",
//                                 "if": 1 } ] } ]
//                a widget whose "if" is 0 (or false) is left out: the
//                resource file's way of building a widget into some
//                deliverables only
//
// IDs are read as in the rest of the file (numbers, "0x…", host ID names).
// A component class must carry IID_IACTIONCOMPONENT. A view's class is
// checked when a dialog is made from it.
//
// The sections are read when the user interface is first used in a host
// session, not when the plug-in loads: a fault then fails that command with
// the file's name and the JSON path of the fault.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "IDType.h"
#include "RsrcSpec.h"
#include "core/CheckedJson.h"

namespace pagehost {

class Host;

struct ActionDef {
    ActionID id;
    ClassID component;
    std::string name;
    bool opensDialog = false;
    PluginID plugin;
};

struct MenuItem {
    std::string path;  // "Plug-Ins:Pagelume:Options..."
    ActionID action;
};

enum class WidgetKind { Text, CheckBox };

struct WidgetDef {
    WidgetID id;
    std::string name;  // what `pagehost dialog --set NAME=…` calls it
    WidgetKind kind = WidgetKind::Text;
    std::string label;
};

struct ViewDef {
    PluginID plugin;
    RsrcType type = 0;
    RsrcID id = 0;
    ClassID cls;
    std::string title;
    std::vector<WidgetDef> widgets;
};

class UiResources {
public:
    // The sections of the running host's loaded plug-ins, read on first use
    // (throws HostError naming the file and the fault; the next call reads
    // again), gone with the host.
    static UiResources& Of(Host& host);

    // Adds the sections of one resource file (`root`, the whole file) of
    // `plugin`. Throws HostError "FILE: PATH: fault"; nothing is added then.
    void Add(const std::string& file, PluginID plugin, const Json& root);

    const std::vector<ActionDef>& Actions() const { return fActions; }
    const std::vector<MenuItem>& Menus() const { return fMenus; }
    const std::vector<ViewDef>& Views() const { return fViews; }

    const ActionDef* FindAction(ActionID id) const;
    const MenuItem* FindMenuItem(std::string_view path) const;
    // The first menu item of the action, or null.
    const MenuItem* MenuItemOf(ActionID id) const;
    const ViewDef* FindView(PluginID plugin, RsrcType type, RsrcID id) const;

private:
    std::vector<ActionDef> fActions;
    std::vector<MenuItem> fMenus;
    std::vector<ViewDef> fViews;
};

// "VIEW" for 0x56494557.
std::string FourCharCode(uint32 code);

}  // namespace pagehost
