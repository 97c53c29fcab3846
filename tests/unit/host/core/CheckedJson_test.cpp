// The one checked reader of the host's JSON files, alone and through every
// format that reads with it: the same fault reads the same way everywhere,
// "PATH: what was expected".
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "core/CheckedJson.h"
#include "core/Diagnostics.h"
#include "core/HostError.h"
#include "core/ResourceFile.h"
#include "format/DocumentError.h"
#include "format/DocumentReader.h"
#include "testing/TestHost.h"
#include "ui/ShortcutTable.h"

namespace {

using pagehost::Json;
using pagehost::JsonError;

// The message a reading throws, or "accepted".
std::string Fault(const std::function<void()>& read) {
    try {
        read();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "accepted";
}

TEST(CheckedJson, ParsingRefusesAFieldGivenTwiceByItsPathAndTextThatIsNoJson) {
    static const struct {
        const char* text;
        const char* fault;
    } cases[] = {
        {R"({"a": 1, "a": 2})", "a: the field appears twice"},
        {R"({"a": [{}, {"b": {"c": 1, "c": 1}}]})", "a[1].b.c: the field appears twice"},
        {R"([[], [{"x": 0, "x": 0}]])", "[1][0].x: the field appears twice"},
        {R"({"a": 1,})", "not a JSON document: "},
        {"", "not a JSON document: "},
        {R"({"a": 1} {"b": 2})", "not a JSON document: "},
    };
    for (const auto& c : cases) {
        const std::string fault = Fault([&] { pagehost::ParseCheckedJson(c.text); });
        EXPECT_EQ(fault.rfind(c.fault, 0), 0u) << c.text << " -> " << fault;
    }
    const Json kept = pagehost::ParseCheckedJson(R"({"b": 1, "a": 2})");
    EXPECT_EQ(kept.begin().key(), "b") << "fields keep their file order";
}

TEST(CheckedJson, ShapesNameThePathAndWhatWasExpected) {
    using namespace pagehost;
    const Json value = Json::parse(R"({"o": {"k": 1, "extra": 2}, "s": "", "n": 1.5, "i": 41,
                                        "b": "yes", "a": {}, "big": 18446744073709551615})");
    static const struct {
        const char* name;
        std::function<void(const Json&)> check;
        const char* fault;
    } cases[] = {
        {"top level", [](const Json& v) { ExpectObject(v["n"], "", {}); },
         "expected a JSON object at the top level"},
        {"object", [](const Json& v) { ExpectObject(v["n"], "n", {}); }, "n: expected an object"},
        {"unknown field", [](const Json& v) { ExpectObject(v["o"], "o", {"k"}); },
         "o.extra: unknown field"},
        {"missing", [](const Json& v) { RequireField(v["o"], "o", "name"); }, "o.name: missing"},
        {"array", [](const Json& v) { ExpectArray(v["a"], "a"); }, "a: expected an array"},
        {"string", [](const Json& v) { ExpectString(v["n"], "n"); }, "n: expected a string"},
        {"non-empty", [](const Json& v) { ExpectNonEmptyString(v["s"], "s"); },
         "s: expected a non-empty string"},
        {"boolean", [](const Json& v) { ExpectBool(v["b"], "b"); }, "b: expected true or false"},
        {"number", [](const Json& v) { ExpectNumber(v["s"], "s", 0, 1); }, "s: expected a number"},
        {"number range", [](const Json& v) { ExpectNumber(v["n"], "n", 0.1, 1); },
         "n: expected a number from 0.1 to 1"},
        {"integer", [](const Json& v) { ExpectInteger(v["n"], "n", 0, 9); },
         "n: expected an integer"},
        {"integer range", [](const Json& v) { ExpectInteger(v["i"], "i", 1, 40); },
         "i: expected an integer from 1 to 40"},
        {"unsigned past the range", [](const Json& v) { ExpectInteger(v["big"], "big", -1, 40); },
         "big: expected an integer from -1 to 40"},
        {"format", [](const Json& v) { ExpectFormat(v, "x/1"); }, "format: missing"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Fault([&] { c.check(value); }), c.fault) << c.name;
    }
    EXPECT_EQ(ExpectInteger(value["i"], "i", 41, 41), 41);
    EXPECT_EQ(JsonField("", "a"), "a");
    EXPECT_EQ(JsonField(JsonElement("a", 3), "b"), "a[3].b");
    EXPECT_EQ(QuoteJson("say \"hi\"\n"), R"("say \"hi\"\n")");
}

// The faults every format refuses alike, in each format's own setting.
struct FormatCase {
    const char* format;
    std::string text;
    const char* fault;
};

std::string ReadDocument(const std::string& text) {
    return Fault([&] { pagehost::ParseDocument(text, "/base"); });
}

std::string ReadResources(const std::string& text) {
    return Fault([&] { pagehost::ParseResourceFile(text); });
}

std::string ReadShortcuts(const std::string& text) {
    pagehost::testing::TempDir dir;
    const std::filesystem::path file = dir.Path() / "shortcuts.json";
    std::ofstream(file) << text;
    auto& diagnostics = pagehost::Diagnostics::Instance();
    diagnostics.SetQuiet(true);
    diagnostics.Clear();
    pagehost::ShortcutTable table(file);
    return diagnostics.Messages().empty() ? "accepted" : diagnostics.Messages().front();
}

TEST(CheckedJson, EveryFormatRefusesTwiceGivenUnknownAndMistypedFieldsAlike) {
    const std::string doc = R"({"format": "pagehost-document/1", "layers": [{"name": "L"}], )";
    const std::string res =
        R"({"format": "pagehost-resources/1", "plugin": {"name": "P", "id": 1}, )";
    const std::string keys = R"({"format": "pagehost-shortcuts/1", "shortcuts": [)";
    const FormatCase cases[] = {
        {"document", doc + R"("spreads": [], "spreads": []})", "spreads: the field appears twice"},
        {"document", doc + R"("spreads": [{"pages": [{"width": 1, "height": 1, "w": 1}]}]})",
         "spreads[0].pages[0].w: unknown field"},
        {"document", doc + R"("stories": {}})", "stories: expected an array"},
        {"document", doc + R"("stories": [{"text": 1}]})", "stories[0].text: expected a string"},
        {"document", doc + R"("layers": []})", "layers: the field appears twice"},
        {"resources", res + R"("classes": [{"id": 1, "name": "k", "name": "k"}]})",
         "classes[0].name: the field appears twice"},
        {"resources", res + R"("classes": [{"id": 1, "name": "k", "interfaces": [], "x": 0}]})",
         "classes[0].x: unknown field"},
        {"resources", res + R"("classes": {}})", "classes: expected an array"},
        {"resources", res + R"("classes": [{"id": 1, "name": 2, "interfaces": []}]})",
         "classes[0].name: expected a string"},
        {"resources", res + R"("strings": {"a": 1}})", "strings.a: expected a string"},
        {"resources", res + R"("colours": []})", "colours: unknown field"},
        {"resources", res + R"("actions": [{"id": 1, "id": 2}]})",
         "actions[0].id: the field appears twice"},
        {"resources", R"({"format": "pagehost-resources/1", "plugin": {"name": ""}})",
         "plugin.name: expected a non-empty string"},
        {"resources", R"({"format": "pagehost-resources/1"})", "plugin: missing"},
        {"resources", R"([])", "expected a JSON object at the top level"},
        {"shortcuts", keys + R"({"action": 1, "action": 1}]})",
         "shortcuts[0].action: the field appears twice"},
        {"shortcuts", keys + R"({"action": 1, "context": "C", "key": "Cmd+A", "when": 0}]})",
         "shortcuts[0].when: unknown field"},
        {"shortcuts", R"({"format": "pagehost-shortcuts/1", "shortcuts": {}})",
         "shortcuts: expected an array"},
        {"shortcuts", keys + R"({"action": 1, "context": 7, "key": "Cmd+A"}]})",
         "shortcuts[0].context: expected a string"},
        {"shortcuts", keys + R"({"action": 1, "context": "C"}]})", "shortcuts[0].key: missing"},
        {"shortcuts", R"({"format": "pagehost-shortcuts/1", "shortcuts": [], "x": 1})",
         "x: unknown field"},
    };
    for (const auto& c : cases) {
        const std::string format = c.format;
        const std::string fault = format == "document"    ? ReadDocument(c.text)
                                  : format == "resources" ? ReadResources(c.text)
                                                          : ReadShortcuts(c.text);
        EXPECT_NE(fault.find(c.fault), std::string::npos)
            << c.format << ": " << c.text << "\n-> " << fault;
    }
}

TEST(CheckedJson, AResourceFileFaultNamesTheFile) {
    pagehost::testing::TempDir dir;
    const std::filesystem::path file = dir.Path() / "Bad.rsrc.json";
    std::ofstream(file) << R"({"format": "pagehost-resources/1", "format": "x"})";
    EXPECT_EQ(Fault([&] { pagehost::ReadResourceFile(file); }),
              file.string() + ": format: the field appears twice");
    EXPECT_EQ(Fault([&] { pagehost::ReadResourceFile(dir.Path() / "none.rsrc.json"); }),
              (dir.Path() / "none.rsrc.json").string() + ": cannot open the resource file");
}

}  // namespace
