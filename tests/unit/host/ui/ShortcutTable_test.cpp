// The shortcut manager's table: one action per shortcut and context, kept in
// the home folder across sessions, and a damaged file that loses nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "IShortcutManager.h"
#include "IShortcutUtils.h"
#include "ISession.h"
#include "InterfacePtr.h"
#include "UtilsBoss.h"
#include "core/Diagnostics.h"
#include "testing/TestHost.h"
#include "ui/ShortcutTable.h"

namespace fs = std::filesystem;

namespace {

using pagehost::ParseShortcut;
using pagehost::Shortcut;
using pagehost::ShortcutTable;

// Two distinct action IDs that let the tests tell which action owns a shortcut.
constexpr ActionID kSave = 0x193005;
constexpr ActionID kOther = 0x193004;

// Dereferences the parse result without checking it, so it is only called with texts that parse.
// The tests that need an invalid shortcut pass Shortcut{} instead.
Shortcut S(const char* text) {
    return *ParseShortcut(text);
}

// Reads the whole file as one string. If the file cannot be opened, the stream reads nothing and
// the result is empty.
std::string Slurp(const fs::path& file) {
    std::ifstream in(file);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Matches a substring in every diagnostic collected since the last Clear, so the tests check a key
// phrase rather than a message's full wording.
bool Reported(const std::string& needle) {
    for (const auto& message : pagehost::Diagnostics::Instance().Messages()) {
        if (message.find(needle) != std::string::npos)
            return true;
    }
    return false;
}

TEST(ShortcutTable, KeepsOneActionPerShortcutAndContextAcrossSessions) {
    pagehost::testing::TempDir dir;
    const fs::path file = dir.Path() / "shortcuts.json";
    {
        // The inner scope destroys the first table before the next one reads the same file, so the
        // later checks see only what reached the disk.
        ShortcutTable table(file);
        EXPECT_TRUE(table.Bindings().empty()) << "no file: no shortcuts";
        // After the next two adds, DefaultContext maps Cmd+Shift+7 to kSave and Cmd+Opt+O to
        // kOther, and TextContext maps Cmd+Shift+7 to kOther.
        ASSERT_TRUE(table.Add(kSave, "DefaultContext", S("Cmd+Shift+7")));
        ASSERT_TRUE(table.Add(kOther, "DefaultContext", S("Cmd+Opt+O")));
        ASSERT_TRUE(table.Add(kOther, "TextContext", S("Cmd+Shift+7")));
        // The key passes to the action that takes it.
        ASSERT_TRUE(table.Add(kOther, "DefaultContext", S("shift+cmd+7")));
        // An empty shortcut and an empty context name are both refused.
        EXPECT_FALSE(table.Add(kSave, "DefaultContext", Shortcut{}));
        EXPECT_FALSE(table.Add(kSave, "", S("Cmd+1")));
    }
    ShortcutTable again(file);
    EXPECT_FALSE(again.HasShortcut(kSave));
    EXPECT_EQ(again.Find("DefaultContext", S("Cmd+Shift+7")), kOther);
    EXPECT_EQ(again.Find("TextContext", S("Cmd+Shift+7")), kOther);
    EXPECT_EQ(again.ShortcutsOf(kOther).size(), 3u);

    EXPECT_TRUE(again.Remove("DefaultContext", S("Cmd+Shift+7")));
    // Removing a shortcut that is no longer bound returns false.
    EXPECT_FALSE(again.Remove("DefaultContext", S("Cmd+Shift+7"))) << "already free";
    // This drops kOther's TextContext binding. Together with the Remove above, only DefaultContext
    // Cmd+Opt+O is left, and the third table reads that from disk.
    again.RemoveAll(kOther, "TextContext");
    ShortcutTable third(file);
    ASSERT_EQ(third.Bindings().size(), 1u);
    EXPECT_EQ(third.Bindings()[0].context, "DefaultContext");
    EXPECT_EQ(pagehost::FormatShortcut(third.Bindings()[0].shortcut), "Cmd+Opt+O");
    // The file stores each key in FormatShortcut's spelling.
    EXPECT_NE(Slurp(file).find("\"key\": \"Cmd+Opt+O\""), std::string::npos) << Slurp(file);
}

// Each case gives the file contents, how many bindings survive loading, and a phrase the report
// must contain. In "bad key among good ones" only entry 1 is dropped, so 2 remain. In "twice",
// "cmd+4" parses to the same shortcut in the same context as the first entry, so only the first
// entry is kept.
TEST(ShortcutTable, ADamagedFileIsKeptAsideAndWhatCanBeReadStays) {
    static const struct {
        const char* name;
        const char* contents;
        size_t kept;
        const char* fault;
    } cases[] = {
        {"not JSON", "{ \"format\": ", 0, "not a JSON document"},
        {"other format", R"({"format":"pagehost-shortcuts/9","shortcuts":[]})", 0, "format"},
        {"bad key among good ones",
         R"({"format":"pagehost-shortcuts/1","shortcuts":[
             {"action":"0x193005","context":"DefaultContext","key":"Cmd+Shift+7"},
             {"action":"0x193004","context":"DefaultContext","key":"Cmd+Shift+"},
             {"action":"0x193004","context":"DefaultContext","key":"Cmd+4"}]})",
         2, "shortcuts[1].key"},
        {"bad action", R"({"format":"pagehost-shortcuts/1","shortcuts":[
             {"action":"save","context":"DefaultContext","key":"Cmd+4"}]})",
         0, "shortcuts[0].action"},
        {"twice", R"({"format":"pagehost-shortcuts/1","shortcuts":[
             {"action":"0x193005","context":"DefaultContext","key":"Cmd+4"},
             {"action":"0x193004","context":"DefaultContext","key":"cmd+4"}]})",
         1, "there twice"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        pagehost::testing::TempDir dir;
        const fs::path file = dir.Path() / "shortcuts.json";
        // The temporary stream is flushed and closed at the end of this statement, before the
        // table opens the file.
        std::ofstream(file) << c.contents;
        pagehost::Diagnostics::Instance().SetQuiet(true);
        // Clearing here lets Reported see only the messages from this case's load.
        pagehost::Diagnostics::Instance().Clear();
        ShortcutTable table(file);
        EXPECT_EQ(table.Bindings().size(), c.kept);
        EXPECT_TRUE(Reported(c.fault));
        EXPECT_TRUE(Reported("shortcuts.json.damaged"));
        // The damaged copy holds the original contents byte for byte.
        EXPECT_EQ(Slurp(dir.Path() / "shortcuts.json.damaged"), c.contents);
        // The next change rewrites the file whole; the damaged copy stays.
        table.Add(kSave, "DefaultContext", S("Cmd+9"));
        // A fresh load finds exactly the surviving bindings plus the new one, so the rewrite kept
        // what loaded and did not bring back the dropped entries.
        EXPECT_EQ(ShortcutTable(file).Bindings().size(), c.kept + 1);
        EXPECT_EQ(Slurp(dir.Path() / "shortcuts.json.damaged"), c.contents);
    }
}

TEST(ShortcutTable, AFileThatCannotBeWrittenIsReportedAndTheSessionGoesOn) {
    pagehost::testing::TempDir dir;
    // A regular file named "plain" sits where a folder is needed, so plain/shortcuts.json cannot
    // be written.
    std::ofstream(dir.Path() / "plain") << "a file where a folder should be";
    pagehost::Diagnostics::Instance().SetQuiet(true);
    pagehost::Diagnostics::Instance().Clear();
    ShortcutTable table(dir.Path() / "plain" / "shortcuts.json");
    // Add still returns true and the in-memory table answers Find. Only the report and Saved show
    // that the write failed.
    EXPECT_TRUE(table.Add(kSave, "DefaultContext", S("Cmd+Shift+7")));
    EXPECT_TRUE(Reported("the shortcuts keep their last saved state"));
    EXPECT_EQ(table.Find("DefaultContext", S("Cmd+Shift+7")), kSave);
    EXPECT_FALSE(table.Saved()) << "the file lags behind the table";
}

// Whether the file holds the table follows the last write, whichever change
// made it.
TEST(ShortcutTable, SavedTellsWhetherTheLastWriteReachedTheFile) {
    pagehost::testing::TempDir dir;
    const fs::path file = dir.Path() / "shortcuts.json";
    pagehost::Diagnostics::Instance().SetQuiet(true);
    ShortcutTable table(file);
    EXPECT_TRUE(table.Saved()) << "nothing changed yet";
    ASSERT_TRUE(table.Add(kSave, "DefaultContext", S("Cmd+Shift+7")));
    EXPECT_TRUE(table.Saved());
    // The writer refuses a file without a write bit, even for root.
    fs::permissions(file, fs::perms::owner_read);
    pagehost::Diagnostics::Instance().Clear();
    ASSERT_TRUE(table.Rebind(kSave, "DefaultContext", S("Cmd+Opt+S")));
    EXPECT_FALSE(table.Saved());
    // Clear emptied the messages just before, so this counts only the report from the failed
    // Rebind.
    EXPECT_EQ(pagehost::Diagnostics::Instance().Messages().size(), 1u) << "one write, one report";
    ASSERT_TRUE(table.Remove("DefaultContext", S("Cmd+Opt+S")));
    EXPECT_FALSE(table.Saved());
    // The file still holds the state from the Add before permissions changed, and neither the
    // rebind nor the removal.
    EXPECT_EQ(ShortcutTable(file).Find("DefaultContext", S("Cmd+Shift+7")), kSave)
        << "the file kept its last saved state";
    // After write permission returns, the next Add writes the whole table. kSave's binding was
    // rebound and then removed, so the file holds only kOther's Cmd+4.
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_TRUE(table.Add(kOther, "DefaultContext", S("Cmd+4")));
    EXPECT_TRUE(table.Saved());
    EXPECT_EQ(ShortcutTable(file).Bindings().size(), 1u);
}

// Before the Rebind, kSave has Cmd+Shift+7 and Cmd+8 in DefaultContext and Cmd+9 in TextContext,
// and kOther has Cmd+Opt+S. Rebind replaces both of kSave's DefaultContext shortcuts with
// Cmd+Opt+S and takes that key from kOther, which leaves 2 bindings.
TEST(ShortcutTable, RebindMakesTheShortcutTheActionsOneInItsContext) {
    pagehost::testing::TempDir dir;
    const fs::path file = dir.Path() / "shortcuts.json";
    ShortcutTable table(file);
    ASSERT_TRUE(table.Add(kSave, "DefaultContext", S("Cmd+Shift+7")));
    ASSERT_TRUE(table.Add(kSave, "DefaultContext", S("Cmd+8")));
    ASSERT_TRUE(table.Add(kSave, "TextContext", S("Cmd+9")));
    ASSERT_TRUE(table.Add(kOther, "DefaultContext", S("Cmd+Opt+S")));
    ASSERT_TRUE(table.Rebind(kSave, "DefaultContext", S("Cmd+Opt+S")));
    EXPECT_FALSE(table.Rebind(kSave, "DefaultContext", Shortcut{}));
    EXPECT_FALSE(table.Rebind(kSave, "", S("Cmd+1")));
    const ShortcutTable again(file);
    EXPECT_EQ(again.Find("DefaultContext", S("Cmd+Opt+S")), kSave);
    EXPECT_EQ(again.Find("TextContext", S("Cmd+9")), kSave) << "other contexts keep theirs";
    EXPECT_EQ(again.Bindings().size(), 2u);
    EXPECT_FALSE(again.HasShortcut(kOther)) << "the key passed to the action that took it";
}

// Reaches the same table through the interfaces plug-ins use: the IShortcutManager on the
// session's application, and the shortcut utility.
TEST(ShortcutTable, TheManagerAndTheTextUtilityWorkOnTheSessionsTable) {
    pagehost::testing::TestHost test;
    InterfacePtr<IApplication> app(GetExecutionContextSession()->QueryApplication());
    InterfacePtr<IShortcutManager> manager(app, UseDefaultIID());
    InterfacePtr<IShortcutUtils> utils(
        static_cast<IShortcutUtils*>(UtilsBoss::QueryUtils(IID_ISHORTCUTUTILS)));
    ASSERT_TRUE(manager);
    ASSERT_TRUE(utils);

    VirtualKey key(0);
    int16 modifiers = 0;
    EXPECT_TRUE(utils->ParseShortcutString(PMString("Cmd+Shift+7"), key, modifiers));
    EXPECT_EQ(key, VirtualKey('7'));
    EXPECT_EQ(modifiers, kCommandModifier | kShiftModifier);
    EXPECT_EQ(utils->GetShortcutString(key, modifiers), PMString("Cmd+Shift+7"));
    // The outputs are pre-filled with other values to show that a failed parse resets them to
    // kVirtualNullKey and 0.
    VirtualKey bad(42);
    int16 badModifiers = 3;
    EXPECT_FALSE(utils->ParseShortcutString(PMString("Cmd+"), bad, badModifiers));
    EXPECT_EQ(bad, kVirtualNullKey);
    EXPECT_EQ(badModifiers, 0);
    // A null key cannot be added.
    EXPECT_EQ(manager->AddShortcut(kSave, PMString("DefaultContext"), bad, 0), kFailure);

    EXPECT_FALSE(manager->ActionHasShortcut(kSave));
    ASSERT_EQ(manager->AddShortcut(kSave, PMString("DefaultContext"), key, modifiers), kSuccess);
    EXPECT_TRUE(manager->ActionHasShortcut(kSave));
    EXPECT_EQ(manager->GetActionForShortcut(PMString("DefaultContext"), key, modifiers), kSave);
    EXPECT_EQ(manager->GetNumShortcuts(kSave), 1);
    PMString context;
    VirtualKey got;
    int16 gotModifiers = 0;
    EXPECT_TRUE(manager->GetNthShortcut(kSave, 0, context, got, gotModifiers));
    EXPECT_EQ(context, PMString("DefaultContext"));
    EXPECT_EQ(got, key);
    // Index 1 lies past kSave's only shortcut.
    EXPECT_FALSE(manager->GetNthShortcut(kSave, 1, context, got, gotModifiers));
    // The manager's change was written to shortcuts.json in the test host's home folder.
    EXPECT_TRUE(fs::exists(test.Home() / "shortcuts.json"));

    EXPECT_EQ(manager->RemoveShortcut(PMString("DefaultContext"), key, modifiers), kSuccess);
    // The second removal finds nothing bound and fails.
    EXPECT_EQ(manager->RemoveShortcut(PMString("DefaultContext"), key, modifiers), kFailure);
    EXPECT_FALSE(manager->ActionHasShortcut(kSave));
}

}  // namespace
