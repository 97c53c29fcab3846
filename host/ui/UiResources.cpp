/*
 * Collects the actions, menu items and views that plug-ins declare in the actions, menus and views
 * sections of their resource files, after registering those sections with the resource reader. Of
 * builds one collection per host by calling Add for each loaded plug-in in turn. Add checks a
 * whole file into local lists first and appends them only when every entry passed, so a bad file
 * adds nothing and surfaces as a HostError naming the file. The Find functions search the merged
 * lists linearly and return pointers into them, which a later Add can invalidate.
 */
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

// Field shapes handed to the checked reader; widgets nest inside views through ArrayOf.
const JsonShape kActionShape{{JsonShape::Plain("id"), JsonShape::Plain("component"),
                              JsonShape::Plain("name"), JsonShape::Plain("dialog")}};
const JsonShape kMenuShape{{JsonShape::Plain("menu"), JsonShape::Plain("action")}};
const JsonShape kWidgetShape{{JsonShape::Plain("id"), JsonShape::Plain("name"),
                              JsonShape::Plain("kind"), JsonShape::Plain("label"),
                              JsonShape::Plain("if")}};
const JsonShape kViewShape{{JsonShape::Plain("type"), JsonShape::Plain("id"),
                            JsonShape::Plain("class"), JsonShape::Plain("title"),
                            JsonShape::ArrayOf("widgets", &kWidgetShape)}};

// The resource reader refuses sections it does not know; these are ours.
const bool gSectionsRegistered = [] {
    RegisterResourceSection("actions", &kActionShape);
    RegisterResourceSection("menus", &kMenuShape);
    RegisterResourceSection("views", &kViewShape);
    return true;
}();

HostService<UiResources> gResources;

// The resource files' way of building a part into some deliverables only:
// true, false, 0 or 1.
bool Flag(const Json& object, const char* key, bool absent, const std::string& path) {
    const Json* value = FindField(object, key);
    if (value == nullptr)
        return absent;
    if (value->is_boolean())
        return value->get<bool>();
    if (value->is_number_integer() && (value->get<int64_t>() == 0 || value->get<int64_t>() == 1))
        return value->get<int64_t>() == 1;
    FailAt(JsonField(path, key), "expected true, false, 0 or 1");
}

// Each entry of a section, an array that may be left out.
template <typename Read>
void ForEachEntry(const Json& root, const char* section, Read read) {
    // A missing section is skipped without error.
    if (const Json* list = FindField(root, section)) {
        ForEachElement(*list, section, read);
    }
}

std::string Text(const Json& object, const char* key, const std::string& path) {
    return ExpectNonEmptyString(RequireField(object, path, key), JsonField(path, key));
}

// Only lower-case ASCII letters, digits and -, at least one character: "font-size" passes, "Font"
// and "a_b" fail.
bool ValidWidgetName(const std::string& name) {
    return !name.empty() &&
           name.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789-") == std::string::npos;
}

WidgetDef ReadWidget(const Json& entry, const std::string& at) {
    ExpectObject(entry, at, {"id", "name", "kind", "label", "if"});
    WidgetDef widget;
    widget.id = RequireResourceID(entry, "id", at);
    widget.name = Text(entry, "name", at);
    if (!ValidWidgetName(widget.name)) {
        FailAt(JsonField(at, "name"),
               QuoteJson(widget.name) + " is not a widget name (lower-case letters, digits and -)");
    }
    const std::string kind = Text(entry, "kind", at);
    // Only the text and checkbox kinds exist, and the comparison is case-sensitive.
    if (kind == "text") {
        widget.kind = WidgetKind::Text;
    } else if (kind == "checkbox") {
        widget.kind = WidgetKind::CheckBox;
    } else {
        FailAt(JsonField(at, "kind"), "expected \"text\" or \"checkbox\", got " + QuoteJson(kind));
    }
    widget.label = Text(entry, "label", at);
    return widget;
}

ViewDef ReadView(const Json& entry, PluginID plugin, const std::string& at) {
    ExpectObject(entry, at, {"type", "id", "class", "title", "widgets"});
    ViewDef view;
    view.plugin = plugin;
    const std::string type = Text(entry, "type", at);
    // Exactly four bytes, packed big-endian into view.type: "ABCD" becomes 0x41424344, which
    // FourCharCode turns back into "ABCD".
    if (type.size() != 4)
        FailAt(JsonField(at, "type"), "expected a four-character code, got " + QuoteJson(type));
    for (char c : type)
        view.type = (view.type << 8) | static_cast<unsigned char>(c);
    // Accepted only from 0 to 0x7FFFFFFF before the cast.
    view.id = static_cast<RsrcID>(
        ExpectInteger(RequireField(entry, at, "id"), JsonField(at, "id"), 0, 0x7FFFFFFF));
    view.cls = RequireResourceID(entry, "class", at);
    view.title = Text(entry, "title", at);
    std::set<uint32> ids;
    std::set<std::string> names;
    const auto readWidget = [&](const Json& element, const std::string& wat) {
        WidgetDef widget = ReadWidget(element, wat);
        // The widget is read and checked in full first, so a broken entry fails even when its if
        // flag is false; only then is it dropped. Duplicate IDs and names are checked among kept
        // widgets only, so two variants with the same name can sit behind opposite flags.
        if (!Flag(element, "if", true, wat))
            return;
        if (!ids.insert(widget.id.Get()).second)
            FailAt(JsonField(wat, "id"), "widget " + HexID(widget.id.Get()) + " is there twice");
        if (!names.insert(widget.name).second)
            FailAt(JsonField(wat, "name"), QuoteJson(widget.name) + " is there twice");
        view.widgets.push_back(std::move(widget));
    };
    ForEachElement(RequireField(entry, at, "widgets"), JsonField(at, "widgets"), readWidget);
    return view;
}

}  // namespace

// The inverse of the packing in ReadView: the high byte comes first, so 0x41424344 gives "ABCD".
std::string FourCharCode(uint32 code) {
    std::string text;
    for (int shift = 24; shift >= 0; shift -= 8)
        text += static_cast<char>((code >> shift) & 0xFF);
    return text;
}

UiResources& UiResources::Of(Host& host) {
    // Plug-ins are added in the order Plugins() lists them, which decides which of two duplicate
    // declarations is reported: the later file fails.
    return gResources.Get(host, [&] {
        auto resources = std::make_unique<UiResources>();
        for (const auto& plugin : host.Plugins().Plugins()) {
            resources->Add(PluginLoader::ResourcePathFor(plugin->library).string(),
                           plugin->resources.pluginID, plugin->resources.raw);
        }
        return resources;
    });
}

void UiResources::Add(const std::string& file, PluginID plugin, const Json& root) {
    (void)gSectionsRegistered;
    std::vector<ActionDef> actions;
    std::vector<MenuItem> menus;
    std::vector<ViewDef> views;
    try {
        ForEachEntry(root, "actions", [&](const Json& element, const std::string& at) {
            const Json& entry = ExpectObject(element, at, {"id", "component", "name", "dialog"});
            ActionDef action;
            action.id = RequireResourceID(entry, "id", at);
            action.component = RequireResourceID(entry, "component", at);
            action.name = Text(entry, "name", at);
            // The colon separates menu and name in a menu item's path, so a name holding one would
            // make paths ambiguous.
            if (action.name.find(':') != std::string::npos)
                FailAt(JsonField(at, "name"), "a menu item's name holds no colon");
            action.opensDialog = Flag(entry, "dialog", false, at);
            action.plugin = plugin;
            // The component class must carry IID_IACTIONCOMPONENT in the object model at the time
            // this file is read.
            if (!ObjectModel::Instance().HasInterface(action.component, IID_IACTIONCOMPONENT)) {
                FailAt(JsonField(at, "component"),
                       "class " + HexID(action.component.Get()) +
                           " carries no action component (IID_IACTIONCOMPONENT)");
            }
            const auto same = [&](const ActionDef& a) { return a.id == action.id; };
            // Duplicates are checked against earlier files through FindAction and against this
            // file's earlier entries; either way the whole file is refused.
            if (FindAction(action.id) || std::any_of(actions.begin(), actions.end(), same))
                FailAt(JsonField(at, "id"),
                       "action " + HexID(action.id.Get()) + " is declared twice");
            actions.push_back(std::move(action));
        });
        ForEachEntry(root, "menus", [&](const Json& element, const std::string& at) {
            const Json& entry = ExpectObject(element, at, {"menu", "action"});
            const std::string menu = Text(entry, "menu", at);
            const ActionID id = RequireResourceID(entry, "action", at);
            // Only actions of this file count; they are all read before any menu entry, so the
            // order of sections in the file does not matter.
            const auto it = std::find_if(actions.begin(), actions.end(),
                                         [&](const ActionDef& a) { return a.id == id; });
            if (it == actions.end()) {
                FailAt(JsonField(at, "action"), HexID(id.Get()) + " is not an action of this file");
            }
            // The path is menu, colon, action name: menu "Edit" and action "Copy Styles" give
            // "Edit:Copy Styles", and that path must be new across all files.
            MenuItem item{menu + ":" + it->name, id};
            const auto same = [&](const MenuItem& m) { return m.path == item.path; };
            if (FindMenuItem(item.path) || std::any_of(menus.begin(), menus.end(), same))
                FailAt(at, "the menu item " + QuoteJson(item.path) + " is there twice");
            menus.push_back(std::move(item));
        });
        ForEachEntry(root, "views", [&](const Json& element, const std::string& at) {
            ViewDef view = ReadView(element, plugin, at);
            const auto same = [&](const ViewDef& v) {
                return v.type == view.type && v.id == view.id;
            };
            // Views are compared by type and ID within this file only; two plug-ins can declare
            // the same view, and FindView tells them apart by plugin.
            if (std::any_of(views.begin(), views.end(), same)) {
                FailAt(at, "view " + FourCharCode(view.type) + " " + std::to_string(view.id) +
                               " is there twice");
            }
            views.push_back(std::move(view));
        });
    } catch (const JsonError& e) {
        // The file name is prefixed so the message says which resource file failed; the collection
        // is left unchanged.
        throw HostError(file + ": " + e.what());
    }
    fActions.insert(fActions.end(), actions.begin(), actions.end());
    fMenus.insert(fMenus.end(), menus.begin(), menus.end());
    fViews.insert(fViews.end(), views.begin(), views.end());
}

// Returns the first match; Add refuses duplicate IDs, so at most one exists.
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

// The first menu item of the action; an action may have several items, and one with none gives
// null.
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
