// Shortcut texts: what the user and the plug-ins write, the key and
// modifiers they stand for, and the one spelling the host writes back.
#include <gtest/gtest.h>

#include "ui/ShortcutText.h"

namespace {

using pagehost::FormatShortcut;
using pagehost::ParseShortcut;

// Each case gives the input text, the expected key code, the modifier bits and the one spelling
// FormatShortcut writes. Input may name modifiers in any order or case and by long names (command,
// Option, Alt, Ctrl). Output always orders them Cmd, Opt, Ctrl, Shift and upper-cases letters, so
// 's' becomes 'S'.
TEST(ShortcutText, ReadsModifiersInAnyOrderAndSpellsThemOneWay) {
    static const struct {
        const char* text;
        uint32 key;
        int16 modifiers;
        const char* spelled;
    } cases[] = {
        {"Cmd+Shift+7", '7', kCommandModifier | kShiftModifier, "Cmd+Shift+7"},
        {"shift+command+7", '7', kCommandModifier | kShiftModifier, "Cmd+Shift+7"},
        {"Ctrl+Alt+s", 'S', kControlModifier | kOptionModifier, "Opt+Ctrl+S"},
        {"Cmd+Opt+Ctrl+Shift+F12", 0x10C,
         kCommandModifier | kOptionModifier | kControlModifier | kShiftModifier,
         "Cmd+Opt+Ctrl+Shift+F12"},
        {"F1", 0x101, 0, "F1"},
        {"Cmd+Plus", '+', kCommandModifier, "Cmd+Plus"},
        {"Cmd+escape", 0x1B, kCommandModifier, "Cmd+Esc"},
        {"Option+Space", 0x20, kOptionModifier, "Opt+Space"},
        {"Cmd+/", '/', kCommandModifier, "Cmd+/"},
    };
    for (const auto& c : cases) {
        std::string why;
        const auto shortcut = ParseShortcut(c.text, &why);
        ASSERT_TRUE(shortcut) << c.text << ": " << why;
        EXPECT_EQ(shortcut->key.GetCode(), c.key) << c.text;
        EXPECT_EQ(shortcut->modifiers, c.modifiers) << c.text;
        EXPECT_EQ(FormatShortcut(*shortcut), c.spelled) << c.text;
        // Formatting and then parsing again gives the same shortcut, so the written spelling
        // always reads back.
        EXPECT_EQ(ParseShortcut(FormatShortcut(*shortcut)), shortcut) << "round trip of " << c.text;
    }
}

// Each case gives an invalid text and a phrase the reason must contain. F0 and F16 are refused
// while F1 and F12 pass, and two names for one modifier count as a duplicate.
TEST(ShortcutText, NamesWhatIsWrongWithATextThatIsNoShortcut) {
    static const struct {
        const char* text;
        const char* why;
    } cases[] = {
        {"", "empty"},
        {"Cmd+Shift+", "no key after the last +"},
        {"Cmd++7", "an empty name"},
        {"Cmd+Shift", "no key after the modifiers"},
        {"Hyper+7", "\"Hyper\" is not a modifier"},
        {"Cmd+Cmd+7", "\"Cmd\" is there twice"},
        {"Cmd+Command+7", "is there twice"},
        {"Cmd+F16", "\"F16\" is not a key"},
        {"Cmd+F0", "\"F0\" is not a key"},
        {"Cmd+seven", "\"seven\" is not a key"},
        {"Cmd+\xC3\xA9", "is not a key"},
    };
    for (const auto& c : cases) {
        std::string why;
        EXPECT_FALSE(ParseShortcut(c.text, &why)) << c.text;
        EXPECT_NE(why.find(c.why), std::string::npos) << c.text << ": " << why;
    }
}

TEST(ShortcutText, SpellsNothingForNoKey) {
    // A null key formats as an empty string even when modifiers are set.
    EXPECT_EQ(FormatShortcut({kVirtualNullKey, kCommandModifier}), "");
}

}  // namespace
