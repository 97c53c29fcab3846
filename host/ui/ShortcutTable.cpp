/*
 * Keeps the shortcut bindings as a vector in the order they were added, one table per host read
 * from the host's home folder when first asked for. The constructor loads the file; each call that
 * changes the vector then rewrites the whole file through Save, and fSaved records whether the
 * last write succeeded. Add, Rebind and the duplicate check in Load keep each context-and-shortcut
 * pair bound at most once, which Find relies on when it returns the first match.
 */
#include "ui/ShortcutTable.h"

#include <algorithm>
#include <fstream>
#include <memory>
#include <sstream>

#include "core/AtomicFile.h"
#include "core/CheckedJson.h"
#include "core/Diagnostics.h"
#include "core/Host.h"
#include "core/HostService.h"
#include "core/ObjectModel.h"
#include "core/ResourceFile.h"

namespace pagehost {

namespace {

// Written into each saved file and required by Load through ExpectFormat.
constexpr const char* kFormat = "pagehost-shortcuts/1";
// A shortcut file is a few kilobytes; anything far larger is not one.
constexpr std::uintmax_t kMaxFileBytes = 16u << 20;

HostService<ShortcutTable> gTable;

// Two bindings match when context and shortcut are equal exactly; the action is not compared, and
// contexts differing in case are different contexts.
bool SameBinding(const Binding& b, const std::string& context, const Shortcut& shortcut) {
    return b.context == context && b.shortcut == shortcut;
}

}  // namespace

ShortcutTable& ShortcutTable::Of(Host& host) {
    return gTable.Get(
        host, [&] { return std::make_unique<ShortcutTable>(host.Home() / "shortcuts.json"); });
}

ShortcutTable::ShortcutTable(std::filesystem::path file) : fFile(std::move(file)) {
    Load();
}

bool ShortcutTable::HasShortcut(ActionID action) const {
    return std::any_of(fBindings.begin(), fBindings.end(),
                       [action](const Binding& b) { return b.action == action; });
}

std::vector<Binding> ShortcutTable::ShortcutsOf(ActionID action) const {
    std::vector<Binding> found;
    std::copy_if(fBindings.begin(), fBindings.end(), std::back_inserter(found),
                 [action](const Binding& b) { return b.action == action; });
    return found;
}

ActionID ShortcutTable::Find(const std::string& context, const Shortcut& shortcut) const {
    auto it = std::find_if(fBindings.begin(), fBindings.end(),
                           [&](const Binding& b) { return SameBinding(b, context, shortcut); });
    return it == fBindings.end() ? kInvalidActionID : it->action;
}

// When the pair is already bound to this action nothing changes and no save happens; when it is
// bound to another action, that binding is erased and the new one appended at the end, so the pair
// stays unique.
bool ShortcutTable::Add(ActionID action, const std::string& context, const Shortcut& shortcut) {
    if (!shortcut.key.IsValid() || context.empty())
        return false;
    auto it = std::find_if(fBindings.begin(), fBindings.end(),
                           [&](const Binding& b) { return SameBinding(b, context, shortcut); });
    if (it != fBindings.end()) {
        if (it->action == action)
            return true;
        fBindings.erase(it);
    }
    fBindings.push_back(Binding{action, context, shortcut});
    Save();
    return true;
}

bool ShortcutTable::Remove(const std::string& context, const Shortcut& shortcut) {
    auto it = std::find_if(fBindings.begin(), fBindings.end(),
                           [&](const Binding& b) { return SameBinding(b, context, shortcut); });
    if (it == fBindings.end())
        return false;
    fBindings.erase(it);
    Save();
    return true;
}

// Saves only when at least one binding went.
void ShortcutTable::RemoveAll(ActionID action, const std::string& context) {
    const auto before = fBindings.size();
    fBindings.erase(std::remove_if(fBindings.begin(), fBindings.end(),
                                   [&](const Binding& b) {
                                       return b.action == action && b.context == context;
                                   }),
                    fBindings.end());
    if (fBindings.size() != before)
        Save();
}

// One pass drops both the action's other bindings in this context and whichever binding held the
// shortcut there, then appends the new one. Unlike Add, it saves even when nothing changed.
bool ShortcutTable::Rebind(ActionID action, const std::string& context, const Shortcut& shortcut) {
    if (!shortcut.key.IsValid() || context.empty())
        return false;
    fBindings.erase(std::remove_if(fBindings.begin(), fBindings.end(),
                                   [&](const Binding& b) {
                                       return b.context == context &&
                                              (b.action == action || b.shortcut == shortcut);
                                   }),
                    fBindings.end());
    fBindings.push_back(Binding{action, context, shortcut});
    Save();
    return true;
}

void ShortcutTable::Load() {
    // Cleared first so a failed read leaves an empty table rather than stale entries; a missing
    // file, or one whose existence cannot be checked, is simply an empty table with no report.
    fBindings.clear();
    std::error_code ec;
    if (!std::filesystem::exists(fFile, ec))
        return;
    const std::string name = fFile.string();
    std::string fault;
    Json root;
    const auto size = std::filesystem::file_size(fFile, ec);
    // A size error or a file over 16 MiB (16 << 20 bytes) is a fault with no entries read.
    if (ec || size > kMaxFileBytes) {
        fault = ec ? "cannot read its size" : "it is far too large for a shortcut file";
    } else {
        std::ifstream in(fFile, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        try {
            // The entries are left to the reading below, which keeps the
            // good ones of a damaged file.
            static const JsonShape shape{
                {JsonShape::Plain("format"), JsonShape::Plain("shortcuts")}};
            // Structural failures here (bad JSON, wrong fields, wrong format, no shortcuts array)
            // set the fault and read no entries.
            root = ParseCheckedJson(text.str(), &shape);
            ExpectObject(root, "", {"format", "shortcuts"});
            ExpectFormat(root, kFormat);
            ExpectArray(RequireField(root, "", "shortcuts"), "shortcuts");
        } catch (const JsonError& e) {
            fault = e.what();
        }
    }
    if (fault.empty()) {
        // One broken entry loses only itself.
        ForEachElement(
            root["shortcuts"], "shortcuts", [&](const Json& element, const std::string& at) {
                try {
                    const Json& entry = ExpectObject(element, at, {"action", "context", "key"});
                    const ActionID action = RequireResourceID(entry, "action", at);
                    const std::string context = ExpectNonEmptyString(
                        RequireField(entry, at, "context"), JsonField(at, "context"));
                    const std::string key =
                        ExpectString(RequireField(entry, at, "key"), JsonField(at, "key"));
                    std::string why;
                    const auto shortcut = ParseShortcut(key, &why);
                    if (!shortcut)
                        FailAt(JsonField(at, "key"), why);
                    // Checked against the entries read so far, so of two entries with the same
                    // context and key the first is kept and the second is reported.
                    if (Find(context, *shortcut) != kInvalidActionID)
                        FailAt(at, "the shortcut is there twice");
                    fBindings.push_back(Binding{action, context, *shortcut});
                } catch (const JsonError& e) {
                    // Only the first fault is reported; later broken entries are skipped without a
                    // message.
                    if (fault.empty())
                        fault = e.what();
                }
            });
    }
    if (fault.empty())
        return;
    // The damaged file is copied aside, replacing an earlier copy, but is not rewritten here; the
    // next change saves only the entries that were read, overwriting it.
    std::filesystem::path aside = fFile;
    aside += ".damaged";
    std::filesystem::copy_file(fFile, aside, std::filesystem::copy_options::overwrite_existing, ec);
    Diagnostics::Instance().Report(
        name + " is damaged (" + fault + "); " +
        (ec ? std::string("it could not be copied aside") : "a copy is kept as " + aside.string()) +
        ", and the shortcuts that could be read are kept");
}

void ShortcutTable::Save() {
    Json list = Json::array();
    for (const Binding& b : fBindings) {
        // Keys are written in FormatShortcut's spelling, which ParseShortcut reads back on the
        // next Load.
        list.push_back({{"action", HexID(b.action.Get())},
                        {"context", b.context},
                        {"key", FormatShortcut(b.shortcut)}});
    }
    const Json root = {{"format", kFormat}, {"shortcuts", list}};
    try {
        std::error_code ec;
        // Errors from creating the folder stay in ec; only an exception from the write is
        // reported.
        std::filesystem::create_directories(fFile.parent_path(), ec);
        WriteFileAtomically(fFile, root.dump(2) + "\n");
        fSaved = true;
    } catch (const std::exception& e) {
        // The vector keeps the change; Saved() stays false until a later write succeeds.
        fSaved = false;
        Diagnostics::Instance().Report(std::string(e.what()) +
                                       "; the shortcuts keep their last saved state on disk");
    }
}

}  // namespace pagehost
