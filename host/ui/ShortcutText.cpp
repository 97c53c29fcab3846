/*
 * Turns shortcut text into a key code and modifier flags and back. ParseShortcut splits the text
 * at each +, reads every word but the last as a modifier through kModifiers and the last as a key
 * through KeyCode. FormatShortcut spells a shortcut back using only the first four modifiers and
 * the key tables, so "command+alt+a" reads as Cmd and Opt with 'A' and comes back as "Cmd+Opt+A".
 */
#include "ui/ShortcutText.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "core/QuotedText.h"

namespace pagehost {

namespace {

struct Name {
    const char* text;
    uint32 code;
};

// Keys with names; printable characters stand for themselves (letters as
// their upper case). Function keys are 0x100 + n.
constexpr uint32 kFunctionKeyBase = 0x100;
// F1 to F15, codes 0x101 to 0x10F; F12 is 0x10C.
constexpr int kFunctionKeys = 15;
// Plus names the + key because + separates the words. FormatShortcut spells a code with the last
// entry here that has it, so each code should appear once.
const Name kKeyNames[] = {
    {"Space", 0x20}, {"Tab", 0x09},     {"Return", 0x0D},    {"Enter", 0x03},
    {"Esc", 0x1B},   {"Delete", 0x7F},  {"Backspace", 0x08}, {"Home", 0x120},
    {"End", 0x121},  {"PageUp", 0x122}, {"PageDown", 0x123}, {"Up", 0x124},
    {"Down", 0x125}, {"Left", 0x126},   {"Right", 0x127},    {"Plus", '+'},
};
// Kept apart from kKeyNames so they are read but never written back.
const Name kKeyAliases[] = {{"Escape", 0x1B}};

// FormatShortcut writes the first four entries of kModifiers in order, so those must stay Cmd,
// Opt, Ctrl and Shift, one entry per flag.
struct Modifier {
    const char* text;
    int16 flag;
};
// In the order of the host's spelling; aliases after.
const Modifier kModifiers[] = {
    {"Cmd", kCommandModifier}, {"Opt", kOptionModifier},      {"Ctrl", kControlModifier},
    {"Shift", kShiftModifier}, {"Command", kCommandModifier}, {"Option", kOptionModifier},
    {"Alt", kOptionModifier},  {"Control", kControlModifier},
};

// ASCII case-insensitive equality; lengths must match, so "Cmd" does not match "Cmd ".
bool SameWord(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

std::optional<uint32> KeyCode(std::string_view word) {
    // A single printable character other than space and + is its own key, letters in upper case:
    // "q" gives 'Q'; space and + must be spelled Space and Plus.
    if (word.size() == 1) {
        const unsigned char c = static_cast<unsigned char>(word[0]);
        if (c > 0x20 && c < 0x7F && c != '+')
            return static_cast<uint32>(std::toupper(c));
        return std::nullopt;
    }
    for (const Name& name : kKeyNames) {
        if (SameWord(word, name.text))
            return name.code;
    }
    for (const Name& name : kKeyAliases) {
        if (SameWord(word, name.text))
            return name.code;
    }
    // F followed by one or two digits without a leading zero: "F7" gives 0x107, while "F0", "F05"
    // and "F16" are no key.
    if ((word[0] == 'F' || word[0] == 'f') && word.size() <= 3 &&
        std::all_of(word.begin() + 1, word.end(),
                    [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }) &&
        word[1] != '0') {
        const int n = std::stoi(std::string(word.substr(1)));
        if (n >= 1 && n <= kFunctionKeys)
            return kFunctionKeyBase + static_cast<uint32>(n);
    }
    return std::nullopt;
}

std::optional<Shortcut> Refuse(std::string* why, std::string reason) {
    if (why)
        *why = std::move(reason);
    return std::nullopt;
}

}  // namespace

std::optional<Shortcut> ParseShortcut(std::string_view text, std::string* why) {
    if (text.empty())
        return Refuse(why, "the shortcut is empty");
    std::vector<std::string_view> words;
    size_t start = 0;
    while (true) {
        const size_t plus = text.find('+', start);
        // n pluses give n+1 words, empty ones included: "Cmd++" gives "Cmd", "" and "", and the
        // first empty word is refused below.
        words.push_back(text.substr(start, plus == std::string_view::npos ? plus : plus - start));
        if (plus == std::string_view::npos)
            break;
        start = plus + 1;
    }
    Shortcut shortcut;
    for (size_t i = 0; i + 1 < words.size(); ++i) {
        if (words[i].empty())
            return Refuse(why, "an empty name before a +");
        const auto it = std::find_if(std::begin(kModifiers), std::end(kModifiers),
                                     [&](const Modifier& m) { return SameWord(words[i], m.text); });
        if (it == std::end(kModifiers)) {
            return Refuse(why, "\"" + QuotedPiece(words[i]) +
                                   "\" is not a modifier (Cmd, Opt, Ctrl or Shift)");
        }
        // Duplicates are found by flag, so aliases count too: "Opt+Alt+X" is refused.
        if (shortcut.modifiers & it->flag)
            return Refuse(why, "the modifier \"" + std::string(words[i]) + "\" is there twice");
        shortcut.modifiers = static_cast<int16>(shortcut.modifiers | it->flag);
    }
    const std::string_view last = words.back();
    if (last.empty())
        return Refuse(why, "no key after the last + (the + key is called Plus)");
    // "Cmd+Shift" lands here: the last word is a modifier, not a key.
    if (std::any_of(std::begin(kModifiers), std::end(kModifiers),
                    [&](const Modifier& m) { return SameWord(last, m.text); })) {
        return Refuse(why, "no key after the modifiers");
    }
    const auto code = KeyCode(last);
    if (!code)
        return Refuse(why, "\"" + QuotedPiece(last) + "\" is not a key");
    shortcut.key = VirtualKey(*code);
    return shortcut;
}

std::string FormatShortcut(const Shortcut& shortcut) {
    const uint32 code = shortcut.key.GetCode();
    std::string key;
    // The same printable range as KeyCode; a lower-case code is printed as it is.
    if (code > 0x20 && code < 0x7F && code != '+') {
        key = std::string(1, static_cast<char>(code));
    } else if (code > kFunctionKeyBase && code <= kFunctionKeyBase + kFunctionKeys) {
        key = "F" + std::to_string(code - kFunctionKeyBase);
    } else {
        for (const Name& name : kKeyNames) {
            if (name.code == code)
                key = name.text;
        }
    }
    // An unnamed code yields an empty string even with modifiers set.
    if (key.empty())
        return "";
    std::string text;
    for (size_t i = 0; i < 4; ++i) {
        if (shortcut.modifiers & kModifiers[i].flag)
            text += std::string(kModifiers[i].text) + "+";
    }
    return text + key;
}

}  // namespace pagehost
