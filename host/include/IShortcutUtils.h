// IShortcutUtils: the utility (UtilsBoss::QueryUtils(IID_ISHORTCUTUTILS))
// that turns shortcut texts such as "Cmd+Shift+7" into a key and modifier
// flags and back. Modifiers: Cmd (Command), Opt (Option, Alt), Ctrl
// (Control), Shift, in any order and any case; the key is one printable
// character (letters in either case), F1 to F15, or one of Space, Tab,
// Return, Enter, Esc, Delete, Backspace, Home, End, PageUp, PageDown, Up,
// Down, Left, Right, Plus.
#pragma once

#include "HostIDs.h"
#include "IPMUnknown.h"
#include "PMString.h"
#include "VirtualKey.h"

class IShortcutUtils : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ISHORTCUTUTILS;

    // Parses `text` into `key` and `modifiers`. Answers whether the text is a
    // shortcut; when it is not, `key` is kVirtualNullKey and `modifiers` 0.
    virtual bool16 ParseShortcutString(const PMString& text, VirtualKey& key,
                                       int16& modifiers) const = 0;
    // The shortcut's text in the host's spelling ("Cmd+Shift+7"); empty for
    // kVirtualNullKey.
    virtual PMString GetShortcutString(const VirtualKey& key, int16 modifiers) const = 0;
};
