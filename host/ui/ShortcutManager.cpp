// The shortcut manager on the application boss and the shortcut-text
// utility on the utilities boss, both over the session's ShortcutTable.
#include <new>

#include "CPMUnknown.h"
#include "HostIDs.h"
#include "IShortcutManager.h"
#include "IShortcutUtils.h"
#include "InterfaceFactory.h"
#include "core/Host.h"
#include "core/HostImplementationIDs.h"
#include "ui/ShortcutTable.h"

namespace {

// The current host's shortcut table, or null outside a host; each method below then reports
// failure, no shortcut or kInvalidActionID.
pagehost::ShortcutTable* Table() {
    auto* host = pagehost::Host::Current();
    return host ? &pagehost::ShortcutTable::Of(*host) : nullptr;
}

pagehost::Shortcut ShortcutOf(const VirtualKey& key, int16 modifiers) {
    return pagehost::Shortcut{key, modifiers};
}

class HostShortcutManager : public CPMUnknown<IShortcutManager> {
public:
    explicit HostShortcutManager(IPMUnknown* boss) : CPMUnknown<IShortcutManager>(boss) {}

    bool16 ActionHasShortcut(ActionID action) const override {
        auto* table = Table();
        return table && table->HasShortcut(action) ? kTrue : kFalse;
    }
    // Contexts reach the table as platform strings. Adding a shortcut that another action has in
    // the same context moves it to this action; an invalid key or an empty context gives kFailure.
    ErrorCode AddShortcut(ActionID action, const PMString& context, const VirtualKey& key,
                          int16 modifiers) override {
        auto* table = Table();
        return table && table->Add(action, context.GetPlatformString(), ShortcutOf(key, modifiers))
                   ? kSuccess
                   : kFailure;
    }
    // Also kFailure when the shortcut is not bound in that context.
    ErrorCode RemoveShortcut(const PMString& context, const VirtualKey& key,
                             int16 modifiers) override {
        auto* table = Table();
        return table && table->Remove(context.GetPlatformString(), ShortcutOf(key, modifiers))
                   ? kSuccess
                   : kFailure;
    }
    // An exact match on context, key and modifiers; modifiers are compared as flags, so their
    // order in any original text does not matter.
    ActionID GetActionForShortcut(const PMString& context, const VirtualKey& key,
                                  int16 modifiers) const override {
        auto* table = Table();
        return table ? table->Find(context.GetPlatformString(), ShortcutOf(key, modifiers))
                     : kInvalidActionID;
    }
    // Counts the action's bindings across every context.
    int32 GetNumShortcuts(ActionID action) const override {
        auto* table = Table();
        return table ? static_cast<int32>(table->ShortcutsOf(action).size()) : 0;
    }
    // n indexes the action's bindings in table order, where a re-added binding goes to the end; an
    // out-of-range n, negative included, returns kFalse and leaves the outputs untouched.
    bool16 GetNthShortcut(ActionID action, int32 n, PMString& context, VirtualKey& key,
                          int16& modifiers) const override {
        auto* table = Table();
        if (!table || n < 0)
            return kFalse;
        const auto shortcuts = table->ShortcutsOf(action);
        if (static_cast<size_t>(n) >= shortcuts.size())
            return kFalse;
        const auto& binding = shortcuts[static_cast<size_t>(n)];
        context = PMString(binding.context.c_str());
        key = binding.shortcut.key;
        modifiers = binding.shortcut.modifiers;
        return kTrue;
    }
};

class HostShortcutUtils : public CPMUnknown<IShortcutUtils> {
public:
    explicit HostShortcutUtils(IPMUnknown* boss) : CPMUnknown<IShortcutUtils>(boss) {}

    // On failure the key is kVirtualNullKey and the modifiers 0, so callers that ignore the result
    // still see no shortcut.
    bool16 ParseShortcutString(const PMString& text, VirtualKey& key,
                               int16& modifiers) const override {
        const auto shortcut = pagehost::ParseShortcut(text.GetPlatformString());
        key = shortcut ? shortcut->key : kVirtualNullKey;
        modifiers = shortcut ? shortcut->modifiers : int16(0);
        return shortcut ? kTrue : kFalse;
    }
    // Empty for a key that has no text, whatever the modifiers.
    PMString GetShortcutString(const VirtualKey& key, int16 modifiers) const override {
        return PMString(pagehost::FormatShortcut(ShortcutOf(key, modifiers)).c_str());
    }
};

}  // namespace

CREATE_PMINTERFACE(HostShortcutManager, kHostShortcutManagerImpl)
CREATE_PMINTERFACE(HostShortcutUtils, kHostShortcutUtilsImpl)
