// The shortcut manager's table: which action each shortcut performs in each
// context. It is kept in the host's home folder as shortcuts.json, written
// again (atomically) after every change, so a shortcut that the user
// removed or replaced stays so in the next session:
//
//   { "format": "pagehost-shortcuts/1",
//     "shortcuts": [ { "action": "0x193005", "context": "DefaultContext",
//                      "key": "Cmd+Shift+7" } ] }
//
// A damaged file is reported, copied aside as shortcuts.json.damaged, and
// its readable entries are kept. A file that cannot be written is reported;
// the table then lives on in memory for the session, and Saved() tells that
// the file lags behind. Host thread only.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "IDType.h"
#include "ui/ShortcutText.h"

namespace pagehost {

class Host;

struct Binding {
    ActionID action;
    std::string context;
    Shortcut shortcut;
};

class ShortcutTable {
public:
    // The table of the running host, read from its home folder on first use.
    static ShortcutTable& Of(Host& host);

    // Reads `file` (a missing file is an empty table).
    explicit ShortcutTable(std::filesystem::path file);

    const std::vector<Binding>& Bindings() const { return fBindings; }
    bool HasShortcut(ActionID action) const;
    std::vector<Binding> ShortcutsOf(ActionID action) const;
    // kInvalidActionID when the shortcut is free in the context.
    ActionID Find(const std::string& context, const Shortcut& shortcut) const;

    // Binds the shortcut to `action` in `context` (taking it from the action
    // that had it there) and saves. False for no key or an empty context.
    bool Add(ActionID action, const std::string& context, const Shortcut& shortcut);
    // Removes the shortcut from the context and saves; false when free.
    bool Remove(const std::string& context, const Shortcut& shortcut);
    // Removes every shortcut of `action` in `context` and saves.
    void RemoveAll(ActionID action, const std::string& context);
    // Makes the shortcut the one shortcut of `action` in `context` (the
    // action's others there go; the action that had it there loses it) and
    // saves once. False, changing nothing, for no key or an empty context.
    bool Rebind(ActionID action, const std::string& context, const Shortcut& shortcut);

    // Whether the file holds the table as it is: false once a write failed
    // (it was reported), until a later one succeeds.
    bool Saved() const { return fSaved; }

    const std::filesystem::path& File() const { return fFile; }

private:
    void Load();
    void Save();

    std::filesystem::path fFile;
    std::vector<Binding> fBindings;
    bool fSaved = true;
};

}  // namespace pagehost
