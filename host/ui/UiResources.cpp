#include "ui/UiResources.h"

#include <algorithm>
#include <set>

#include "core/Host.h"
#include "core/HostService.h"
#include "core/HostError.h"
#include "core/ObjectModel.h"
#include "core/PluginLoader.h"
#include "core/ResourceFile.h"

namespace pagehost {

namespace {

using json = nlohmann::json;

// The resource reader refuses sections it does not know; these are ours.
const bool gSectionsRegistered = [] {
    RegisterResourceSection("actions");
    RegisterResourceSection("menus");
    RegisterResourceSection("views");
    return true;
}();

HostService<UiResources> gResources;

// Checks that `object` is an object holding only `allowed` keys.
void OnlyKeys(const json& object, std::initializer_list<const char*> allowed,
              const std::string& where) {
    if (!object.is_object())
        throw HostError(where + ": expected an object");
    for (const auto& item : object.items()) {
        const std::string& key = item.key();
        if (std::none_of(allowed.begin(), allowed.end(), [&](const char* a) { return key == a; }))
            throw HostError(where + ": unknown field \"" + key + "\"");
    }
}

const json& Required(const json& object, const char* key, const std::string& where) {
    if (!object.contains(key))
        throw HostError(where + ": missing \"" + key + "\"");
    return object.at(key);
}

std::string Text(const json& object, const char* key, const std::string& where,
                 bool allowEmpty = false) {
    const json& value = Required(object, key, where);
    if (!value.is_string() || (!allowEmpty && value.get<std::string>().empty()))
        throw HostError(where + "." + key + ": expected a non-empty text");
    return value.get<std::string>();
}

bool Flag(const json& object, const char* key, bool absent, const std::string& where) {
    if (!object.contains(key))
        return absent;
    const json& value = object.at(key);
    if (value.is_boolean())
        return value.get<bool>();
    if (value.is_number_integer() && (value.get<int64_t>() == 0 || value.get<int64_t>() == 1))
        return value.get<int64_t>() == 1;
    throw HostError(where + "." + key + ": expected true, false, 0 or 1");
}

const json& List(const json& root, const char* section) {
    static const json empty = json::array();
    if (!root.contains(section))
        return empty;
    const json& list = root.at(section);
    if (!list.is_array())
        throw HostError(std::string(section) + ": expected a list");
    return list;
}

bool ValidWidgetName(const std::string& name) {
    return !name.empty() &&
           name.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789-") == std::string::npos;
}

WidgetDef ReadWidget(const json& entry, const std::string& at) {
    OnlyKeys(entry, {"id", "name", "kind", "label", "if"}, at);
    WidgetDef widget;
    widget.id = ParseResourceID(Required(entry, "id", at), at + ".id");
    widget.name = Text(entry, "name", at);
    if (!ValidWidgetName(widget.name)) {
        throw HostError(at + ".name: \"" + widget.name +
                        "\" is not a widget name (lower-case letters, digits and -)");
    }
    const std::string kind = Text(entry, "kind", at);
    if (kind == "text") {
        widget.kind = WidgetKind::Text;
    } else if (kind == "checkbox") {
        widget.kind = WidgetKind::CheckBox;
    } else {
        throw HostError(at + ".kind: expected \"text\" or \"checkbox\", got \"" + kind + "\"");
    }
    widget.label = Text(entry, "label", at);
    return widget;
}

ViewDef ReadView(const json& entry, PluginID plugin, const std::string& at) {
    OnlyKeys(entry, {"type", "id", "class", "title", "widgets"}, at);
    ViewDef view;
    view.plugin = plugin;
    const std::string type = Text(entry, "type", at);
    if (type.size() != 4)
        throw HostError(at + ".type: expected a four-character code, got \"" + type + "\"");
    for (char c : type)
        view.type = (view.type << 8) | static_cast<unsigned char>(c);
    const json& id = Required(entry, "id", at);
    if (!id.is_number_integer() || id.get<int64_t>() < 0 || id.get<int64_t>() > 0x7FFFFFFF)
        throw HostError(at + ".id: expected a resource number from 0 to 2147483647");
    view.id = static_cast<RsrcID>(id.get<int64_t>());
    view.cls = ParseResourceID(Required(entry, "class", at), at + ".class");
    view.title = Text(entry, "title", at);
    const json& widgets = Required(entry, "widgets", at);
    if (!widgets.is_array())
        throw HostError(at + ".widgets: expected a list");
    std::set<uint32> ids;
    std::set<std::string> names;
    for (size_t i = 0; i < widgets.size(); ++i) {
        const std::string wat = at + ".widgets[" + std::to_string(i) + "]";
        WidgetDef widget = ReadWidget(widgets[i], wat);
        if (!Flag(widgets[i], "if", true, wat))
            continue;
        if (!ids.insert(widget.id.Get()).second)
            throw HostError(wat + ".id: widget " + HexID(widget.id.Get()) + " is there twice");
        if (!names.insert(widget.name).second)
            throw HostError(wat + ".name: \"" + widget.name + "\" is there twice");
        view.widgets.push_back(std::move(widget));
    }
    return view;
}

}  // namespace

std::string FourCharCode(uint32 code) {
    std::string text;
    for (int shift = 24; shift >= 0; shift -= 8)
        text += static_cast<char>((code >> shift) & 0xFF);
    return text;
}

UiResources& UiResources::Of(Host& host) {
    return gResources.Get(host, [&] {
        auto resources = std::make_unique<UiResources>();
        for (const auto& plugin : host.Plugins().Plugins()) {
            resources->Add(PluginLoader::ResourcePathFor(plugin->library).string(),
                           plugin->resources.pluginID, plugin->resources.raw);
        }
        return resources;
    });
}

void UiResources::Add(const std::string& file, PluginID plugin, const nlohmann::json& root) {
    (void)gSectionsRegistered;
    std::vector<ActionDef> actions;
    std::vector<MenuItem> menus;
    std::vector<ViewDef> views;
    try {
        const json& actionList = List(root, "actions");
        for (size_t i = 0; i < actionList.size(); ++i) {
            const std::string at = "actions[" + std::to_string(i) + "]";
            const json& entry = actionList[i];
            OnlyKeys(entry, {"id", "component", "name", "dialog"}, at);
            ActionDef action;
            action.id = ParseResourceID(Required(entry, "id", at), at + ".id");
            action.component = ParseResourceID(Required(entry, "component", at), at + ".component");
            action.name = Text(entry, "name", at);
            if (action.name.find(':') != std::string::npos)
                throw HostError(at + ".name: a menu item's name holds no colon");
            action.opensDialog = Flag(entry, "dialog", false, at);
            action.plugin = plugin;
            if (!ObjectModel::Instance().HasInterface(action.component, IID_IACTIONCOMPONENT)) {
                throw HostError(at + ".component: class " + HexID(action.component.Get()) +
                                " carries no action component (IID_IACTIONCOMPONENT)");
            }
            const auto same = [&](const ActionDef& a) { return a.id == action.id; };
            if (FindAction(action.id) || std::any_of(actions.begin(), actions.end(), same))
                throw HostError(at + ".id: action " + HexID(action.id.Get()) +
                                " is declared twice");
            actions.push_back(std::move(action));
        }
        const json& menuList = List(root, "menus");
        for (size_t i = 0; i < menuList.size(); ++i) {
            const std::string at = "menus[" + std::to_string(i) + "]";
            const json& entry = menuList[i];
            OnlyKeys(entry, {"menu", "action"}, at);
            const std::string menu = Text(entry, "menu", at);
            const ActionID id = ParseResourceID(Required(entry, "action", at), at + ".action");
            const auto it = std::find_if(actions.begin(), actions.end(),
                                         [&](const ActionDef& a) { return a.id == id; });
            if (it == actions.end()) {
                throw HostError(at + ".action: " + HexID(id.Get()) +
                                " is not an action of this file");
            }
            MenuItem item{menu + ":" + it->name, id};
            const auto same = [&](const MenuItem& m) { return m.path == item.path; };
            if (FindMenuItem(item.path) || std::any_of(menus.begin(), menus.end(), same))
                throw HostError(at + ": the menu item \"" + item.path + "\" is there twice");
            menus.push_back(std::move(item));
        }
        const json& viewList = List(root, "views");
        for (size_t i = 0; i < viewList.size(); ++i) {
            const std::string at = "views[" + std::to_string(i) + "]";
            ViewDef view = ReadView(viewList[i], plugin, at);
            const auto same = [&](const ViewDef& v) {
                return v.type == view.type && v.id == view.id;
            };
            if (std::any_of(views.begin(), views.end(), same)) {
                throw HostError(at + ": view " + FourCharCode(view.type) + " " +
                                std::to_string(view.id) + " is there twice");
            }
            views.push_back(std::move(view));
        }
    } catch (const HostError& e) {
        throw HostError(file + ": " + e.what());
    }
    fActions.insert(fActions.end(), actions.begin(), actions.end());
    fMenus.insert(fMenus.end(), menus.begin(), menus.end());
    fViews.insert(fViews.end(), views.begin(), views.end());
}

const ActionDef* UiResources::FindAction(ActionID id) const {
    auto it = std::find_if(fActions.begin(), fActions.end(),
                           [id](const ActionDef& a) { return a.id == id; });
    return it == fActions.end() ? nullptr : &*it;
}

const MenuItem* UiResources::FindMenuItem(std::string_view path) const {
    auto it = std::find_if(fMenus.begin(), fMenus.end(),
                           [path](const MenuItem& m) { return m.path == path; });
    return it == fMenus.end() ? nullptr : &*it;
}

const MenuItem* UiResources::MenuItemOf(ActionID id) const {
    auto it = std::find_if(fMenus.begin(), fMenus.end(),
                           [id](const MenuItem& m) { return m.action == id; });
    return it == fMenus.end() ? nullptr : &*it;
}

const ViewDef* UiResources::FindView(PluginID plugin, RsrcType type, RsrcID id) const {
    auto it = std::find_if(fViews.begin(), fViews.end(), [&](const ViewDef& v) {
        return v.plugin == plugin && v.type == type && v.id == id;
    });
    return it == fViews.end() ? nullptr : &*it;
}

}  // namespace pagehost
