// Shortcut texts: "Cmd+Shift+7" and the like (the spelling IShortcutUtils.h
// describes) to a key and modifier flags, and back in the host's spelling:
// modifiers in the order Cmd, Opt, Ctrl, Shift, letters in upper case.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "VirtualKey.h"

namespace pagehost {

struct Shortcut {
    VirtualKey key;
    int16 modifiers = 0;

    bool operator==(const Shortcut& other) const {
        return key == other.key && modifiers == other.modifiers;
    }
    bool operator!=(const Shortcut& other) const { return !(*this == other); }
};

// The shortcut, or nothing with the reason in `why` (when given).
std::optional<Shortcut> ParseShortcut(std::string_view text, std::string* why = nullptr);

// The host's spelling; empty for kVirtualNullKey or a code no text names.
std::string FormatShortcut(const Shortcut& shortcut);

}  // namespace pagehost
